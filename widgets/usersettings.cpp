/*
 * Stores the user's choices in a QSettings INI file under the user scope, one key per setting.
 * Each call reads or writes that key, and defaults are given at read time. Dialog folders are kept
 * per FileKind under their own keys and are checked to exist when read. The recent list is
 * flattened into prefixed strings, kept newest first, without duplicates, and cut to RecentCount.
 */
#include "widgets/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kestrova {

namespace {

QString folderKey(UserSettings::FileKind kind) {
    // Each enumerator has its own key. The empty return after the switch covers only values
    // outside the enum.
    switch (kind) {
    case UserSettings::FileKind::WebPage:
        return QStringLiteral("Folders/WebPage");
    case UserSettings::FileKind::Picture:
        return QStringLiteral("Folders/Picture");
    case UserSettings::FileKind::UploadFile:
        return QStringLiteral("Folders/UploadFile");
    case UserSettings::FileKind::UploadFolder:
        return QStringLiteral("Folders/UploadFolder");
    case UserSettings::FileKind::LinkedFile:
        return QStringLiteral("Folders/LinkedFile");
    }
    return {};
}

const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");
const QString kWizardGeometryKey = QStringLiteral("Wizard/Geometry");
const QString kPreviewWidthKey = QStringLiteral("MainWindow/PreviewWidth");
const QString kImagesFolderKey = QStringLiteral("Editor/PicturesInImagesFolder");
const QString kPicturesAsTheyAreKey = QStringLiteral("Editor/KeepPicturesAsTheyAre");
const QString kRecentKey = QStringLiteral("Recent/Opened");
const QString kPagePrefix = QStringLiteral("page:");
const QString kProjectPrefix = QStringLiteral("project:");

QString documentsOrHome() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to home when the Documents location is empty or is not an existing folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

UserSettings::UserSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("kestrova"),
                                             QStringLiteral("kestrova"))) {}

UserSettings::~UserSettings() = default;

QString UserSettings::startFolder(FileKind kind) const {
    const QString remembered = m_settings->value(folderKey(kind)).toString();
    // A remembered folder that has since been removed falls back to Documents or home.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : documentsOrHome();
}

void UserSettings::rememberFolder(FileKind kind, const QString& chosen) {
    const QFileInfo info(chosen);
    // For a file, its folder is stored. A path that does not exist is not a folder, so its parent
    // is stored.
    m_settings->setValue(folderKey(kind),
                         info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

QByteArray UserSettings::mainWindowGeometry() const {
    return m_settings->value(kGeometryKey).toByteArray();
}

void UserSettings::setMainWindowGeometry(const QByteArray& geometry) {
    m_settings->setValue(kGeometryKey, geometry);
}

QByteArray UserSettings::wizardGeometry() const {
    return m_settings->value(kWizardGeometryKey).toByteArray();
}

void UserSettings::setWizardGeometry(const QByteArray& geometry) {
    m_settings->setValue(kWizardGeometryKey, geometry);
}

int UserSettings::previewWidth() const {
    // 0 is the default when the key is absent.
    return m_settings->value(kPreviewWidthKey, 0).toInt();
}

void UserSettings::setPreviewWidth(int width) {
    m_settings->setValue(kPreviewWidthKey, width);
}

bool UserSettings::picturesInImagesFolder() const {
    return m_settings->value(kImagesFolderKey, false).toBool();
}

void UserSettings::setPicturesInImagesFolder(bool inSubfolder) {
    m_settings->setValue(kImagesFolderKey, inSubfolder);
}

bool UserSettings::keepPicturesAsTheyAre() const {
    return m_settings->value(kPicturesAsTheyAreKey, false).toBool();
}

void UserSettings::setKeepPicturesAsTheyAre(bool asTheyAre) {
    m_settings->setValue(kPicturesAsTheyAreKey, asTheyAre);
}

// Stored as one list of texts: "page:" and the path, or "project:" and the software name.
QList<UserSettings::Recent> UserSettings::recent() const {
    QList<Recent> found;
    // Entries with neither prefix are skipped.
    for (const QString& entry : m_settings->value(kRecentKey).toStringList()) {
        if (entry.startsWith(kPagePrefix))
            found.append({Recent::Kind::Page, entry.mid(kPagePrefix.size())});
        else if (entry.startsWith(kProjectPrefix))
            found.append({Recent::Kind::Project, entry.mid(kProjectPrefix.size())});
    }
    return found;
}

void UserSettings::addRecent(const Recent& opened) {
    QList<Recent> list = recent();
    // removeAll compares both kind and name, so a path stored as a page and the same text stored
    // as a project stay separate. Reopening an entry moves it to the front.
    list.removeAll(opened);
    list.prepend(opened);
    QStringList stored;
    // Example: eight stored plus a new one makes nine, and the oldest is dropped.
    for (const Recent& entry : list.first(qMin<qsizetype>(list.size(), RecentCount)))
        stored.append((entry.kind == Recent::Kind::Page ? kPagePrefix : kProjectPrefix) +
                      entry.name);
    m_settings->setValue(kRecentKey, stored);
}

} // namespace kestrova
