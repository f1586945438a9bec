#include "storage/datafolders.h"

#include <QCoreApplication>
#include <QDir>

namespace kestrova {

QString ResolveDataPath(QString& name) {
    if (name.startsWith(u':'))
        name.remove(u':');
    else
        name = QStringLiteral("sites/") + name;
    return name;
}

DataFolders::DataFolders(QString programFolder) : m_programFolder(std::move(programFolder)) {}

DataFolders DataFolders::ofApplication() {
    return DataFolders(QCoreApplication::applicationDirPath());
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
    entries.folderExists = dir.exists();
    if (!entries.folderExists)
        return entries;
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        if (file.endsWith(extension, Qt::CaseInsensitive))
            entries.names.append(file.chopped(extension.size()));
    }
    return entries;
}

QString MissingFolderMessage(const QString& folder) {
    return QStringLiteral("Unable to load ") + folder + QStringLiteral(". Folder does not exist");
}

} // namespace kestrova
