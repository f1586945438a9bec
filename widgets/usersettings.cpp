#include "widgets/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kestrova {

namespace {

QString folderKey(UserSettings::FileKind kind) {
    switch (kind) {
    case UserSettings::FileKind::WebPage:
        return QStringLiteral("Folders/WebPage");
    case UserSettings::FileKind::Picture:
        return QStringLiteral("Folders/Picture");
    case UserSettings::FileKind::UploadFile:
        return QStringLiteral("Folders/UploadFile");
    case UserSettings::FileKind::UploadFolder:
        return QStringLiteral("Folders/UploadFolder");
    }
    return {};
}

QString documentsOrHome() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : documentsOrHome();
}

void UserSettings::rememberFolder(FileKind kind, const QString& chosen) {
    const QFileInfo info(chosen);
    m_settings->setValue(folderKey(kind),
                         info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

} // namespace kestrova
