/*
 * Decides which folder holds the program's data and builds every data path from it. ofUser finds
 * the shipped folder through ShippedDataFolder, and choose picks either that folder or the user's
 * data folder. When it picks the user's folder, choose first copies in any shipped templates and
 * sites files that are missing there. The resulting DataFolders holds only that one folder, and
 * each path method appends to it.
 */
#include "storage/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrova {

// Example: ":index.htm" becomes "index.htm" and "blog.ini" becomes "sites/blog.ini"; the caller's
// string is changed as well as returned.
QString ResolveDataPath(QString& name) {
    if (name.startsWith(u':'))
        name.remove(u':');
    else
        name = QStringLiteral("sites/") + name;
    return name;
}

DataFolders::DataFolders(QString programFolder) : m_programFolder(std::move(programFolder)) {}

namespace {

// Copies the files of `from` that `to` does not have yet, keeping the user's own files.
void seedFolder(const QString& from, const QString& to) {
    // Walks every subfolder, hidden files included, so nested shipped files are seeded too.
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        // A file already in place is never overwritten, so the user's edits survive each seeding.
        if (QFileInfo::exists(target))
            continue;
        // The target's parent folders are made first, since the copy needs its folder to exist.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

} // namespace

DataFolders DataFolders::choose(const QString& shippedFolder, bool shippedWritable,
                                const QString& userFolder) {
    if (shippedWritable)
        return DataFolders(shippedFolder);
    // Seeding runs on every call, not only the first, so files added to the shipped folder later
    // also reach the user's folder while those already there stay.
    for (const char* folder : {"templates", "sites"})
        seedFolder(shippedFolder + u'/' + QLatin1String(folder),
                   userFolder + u'/' + QLatin1String(folder));
    return DataFolders(userFolder);
}

DataFolders DataFolders::ofUser() {
    // An installed program never writes into its share folder, even when run by root.
    const QString shipped = ShippedDataFolder();
    // True only when ShippedDataFolder found templates beside the executable; an installed share
    // folder fails this test, so it is never chosen even if writable.
    const bool besideProgram = shipped == QCoreApplication::applicationDirPath();
    return choose(shipped, besideProgram && QFileInfo(shipped).isWritable(),
                  // Named here rather than after the running program, so that the window and
                  // kestrova-cli share one folder.
                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/Kestrova"));
}

QString ShippedDataFolder() {
    const QString beside = QCoreApplication::applicationDirPath();
    // A templates folder beside the executable marks a build or a portable copy; otherwise a bin
    // folder sits beside share, e.g. /usr/bin gives /usr/share/kestrova.
    if (QFileInfo::exists(beside + QStringLiteral("/templates")))
        return beside;
    return QDir::cleanPath(beside + QStringLiteral("/../share/kestrova"));
}

QString HelpPagePath() {
    return ShippedDataFolder() + QStringLiteral("/help/kestrova-help.htm");
}

QString DataFolders::dataFilePath(QString name) const {
    return m_programFolder + u'/' + ResolveDataPath(name);
}

QString DataFolders::sitesFolder() const {
    return m_programFolder + QStringLiteral("/sites");
}

QString DataFolders::templatesFolder() const {
    return m_programFolder + QStringLiteral("/templates");
}

QString DataFolders::templateFile(const QString& templateName) const {
    return templatesFolder() + u'/' + templateName + QStringLiteral(".htm");
}

QString DataFolders::userFilePath(const QString& path) const {
    // Empty and absolute paths come back unchanged; "img/logo.png" becomes the program folder plus
    // "/img/logo.png".
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return m_programFolder + u'/' + path;
}

QString DataFolders::temporaryPage() const {
    return m_programFolder + QStringLiteral("/~temp.htm");
}

FolderEntries ListDataFolder(const DataFolders& folders, const QString& folder,
                             const QString& extension) {
    const QDir dir(folders.programFolder() + u'/' + folder);
    FolderEntries entries;
    // Lets callers tell a missing folder, reported through MissingFolderMessage, from one with no
    // matching files.
    entries.folderExists = dir.exists();
    if (!entries.folderExists)
        return entries;
    // Only files directly in the folder, hidden and system ones included, sorted by name without
    // regard to case.
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Example with extension ".htm": "Blue.HTM" gives "Blue"; an empty extension keeps every
        // file, name unchanged.
        if (file.endsWith(extension, Qt::CaseInsensitive))
            entries.names.append(file.chopped(extension.size()));
    }
    return entries;
}

QString MissingFolderMessage(const QString& folder) {
    return QCoreApplication::translate("kestrova::Storage",
                                       "Unable to load %1. Folder does not exist")
        .arg(folder);
}

} // namespace kestrova
