#pragma once

#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

namespace kestrova {

// The user's own choices that outlive a run, kept in the user's configuration folder
// (~/.config/kestrova/kestrova.ini), beside the password key: where each kind of file dialog
// starts, the editor window's and the wizard's places on the screen, where copied pictures go,
// and the pages and projects opened last.
class UserSettings final {
public:
    // The kinds of file a dialog asks for; each remembers its own folder.
    enum class FileKind { WebPage, Picture, UploadFile, UploadFolder, LinkedFile };

    UserSettings();
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The folder last used for this kind of file; the first time, the user's Documents folder,
    // or the home folder when there is none.
    QString startFolder(FileKind kind) const;
    // Notes the folder of a chosen file, or a chosen folder itself.
    void rememberFolder(FileKind kind, const QString& chosen);

    // The editor window's size, place and maximised state (QWidget::saveGeometry); empty the
    // first time.
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray& geometry);

    // The wizard's size, place and maximised state (QWidget::saveGeometry); empty the first
    // time.
    QByteArray wizardGeometry() const;
    void setWizardGeometry(const QByteArray& geometry);

    // The width the editor's preview shows the page at, in CSS pixels; 0, the first time, for
    // the whole width of its tab.
    int previewWidth() const;
    void setPreviewWidth(int width);

    // Whether a picture from elsewhere on the disk is copied into a subfolder "images" of the
    // page's folder rather than beside the page; false the first time.
    bool picturesInImagesFolder() const;
    void setPicturesInImagesFolder(bool inSubfolder);

    // Whether a picture inserted in the editor goes into the page as it is, rather than in web
    // sizes (WebP copies for each screen, upright, without camera data); false the first time.
    bool keepPicturesAsTheyAre() const;
    void setKeepPicturesAsTheyAre(bool asTheyAre);

    // A page (its full path) or a wizard project (its software name) opened lately.
    struct Recent {
        enum class Kind { Page, Project };
        Kind kind;
        QString name;
        bool operator==(const Recent&) const = default;
    };
    static constexpr int RecentCount = 8;
    // The last pages and projects opened, the latest first.
    QList<Recent> recent() const;
    void addRecent(const Recent& opened);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kestrova
