#pragma once

#include <memory>
#include <QString>
#include <QStringList>

class QSettings;

namespace kestrova {

// The user's own choices that outlive a run, kept in the user's configuration folder
// (~/.config/kestrova/kestrova.ini), beside the password key: where each kind of file dialog
// starts, the editor window's place on the screen, and the pages and projects opened last.
class UserSettings final {
public:
    // The kinds of file a dialog asks for; each remembers its own folder.
    enum class FileKind { WebPage, Picture, UploadFile, UploadFolder };

    UserSettings();
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The folder last used for this kind of file; the first time, the user's Documents folder,
    // or the home folder when there is none.
    QString startFolder(FileKind kind) const;
    // Notes the folder of a chosen file, or a chosen folder itself.
    void rememberFolder(FileKind kind, const QString& chosen);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kestrova
