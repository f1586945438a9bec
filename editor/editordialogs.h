#pragma once

#include <optional>
#include <QColor>
#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <QUrl>

class QWidget;

namespace kestrova {

// A font choice for the selected text: family, HTML font size 1 to 7 and colour.
struct FontChoice {
    QString family;
    int size = 3;
    QColor color = Qt::black;
};

// Every question and notice the editor window and its visual view show, behind one seam so that
// tests answer them without a person at the screen.
class EditorDialogs {
public:
    enum class ChangesAnswer { Save, Discard, Cancel };

    virtual ~EditorDialogs() = default;

    // An OK box titled with the program's name.
    virtual void showNotice(const QString& text) = 0;
    // Save, Discard and Cancel: what becomes of edits not yet written.
    virtual ChangesAnswer askSaveChanges(const QString& question) = 0;
    // The save-as dialog for a web page; empty when the user cancels.
    virtual QString askSaveFileName() = 0;
    virtual std::optional<QColor> chooseBackgroundColor() = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice& current) = 0;
    virtual std::optional<QString> chooseLinkAddress(const QString& current) = 0;
    // A picture file to insert; empty when the user cancels.
    virtual QString chooseImageFile() = 0;
    // The text of a picture being inserted, empty for a decorative one; none when the user
    // cancels.
    virtual std::optional<QString> choosePictureText() = 0;
    // Rows (height) and columns (width) of a new table.
    virtual std::optional<QSize> chooseTableSize() = 0;
    // A Yes/No question with the information icon; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // Whether to restore work a crash left unsaved (Restore / Discard); true for Restore. Asked
    // as a Yes/No question unless a dialog set words it otherwise.
    virtual bool askRestore(const QString& text) { return askYesNo(text); }
    // The open dialog for a web page; empty when the user cancels.
    virtual QString askOpenFileName() = 0;
    // Hands a file or an address to the desktop, which opens it in its default program.
    virtual void openExternally(const QUrl& address) = 0;
};

// The dialogs a person sees, parented to the editor window.
class WidgetEditorDialogs final : public EditorDialogs {
    Q_DECLARE_TR_FUNCTIONS(WidgetEditorDialogs)

public:
    explicit WidgetEditorDialogs(QWidget* parent);

    void showNotice(const QString& text) override;
    ChangesAnswer askSaveChanges(const QString& question) override;
    QString askSaveFileName() override;
    std::optional<QColor> chooseBackgroundColor() override;
    std::optional<FontChoice> chooseFont(const FontChoice& current) override;
    std::optional<QString> chooseLinkAddress(const QString& current) override;
    QString chooseImageFile() override;
    std::optional<QString> choosePictureText() override;
    std::optional<QSize> chooseTableSize() override;
    bool askYesNo(const QString& text) override;
    bool askRestore(const QString& text) override;
    QString askOpenFileName() override;
    void openExternally(const QUrl& address) override;

private:
    QWidget* m_parent;
    QColor m_lastBackground = Qt::white;
};

} // namespace kestrova
