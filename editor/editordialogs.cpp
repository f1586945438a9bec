/*
 * Implements the editor's questions and notices with Qt message boxes, the program's own dialogs
 * and the shared file pickers, all parented to the window given at construction. Each custom
 * dialog runs modally through exec; a rejected dialog gives an empty optional and an accepted one
 * gives the values read from it. The background colour chooser keeps the last accepted colour and
 * offers it as the starting colour next time, beginning with white.
 */
#include "editor/editordialogs.h"

#include "editor/fontchoicedialog.h"
#include "editor/linkdialog.h"
#include "editor/picturetextdialog.h"
#include "editor/tablesizedialog.h"
#include "widgets/filedialogs.h"
#include "widgets/restorequestion.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace kestrova {

namespace {
// Every message box and file picker that takes a title uses the program's name.
const QString kTitle = QStringLiteral("Kestrova");
} // namespace

WidgetEditorDialogs::WidgetEditorDialogs(QWidget* parent) : m_parent(parent) {}

void WidgetEditorDialogs::showNotice(const QString& text) {
    QMessageBox::information(m_parent, kTitle, text, QMessageBox::Ok);
}

EditorDialogs::ChangesAnswer WidgetEditorDialogs::askSaveChanges(const QString& question) {
    const auto answer = QMessageBox::question(
        m_parent, kTitle, question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        return ChangesAnswer::Save;
    case QMessageBox::Discard:
        return ChangesAnswer::Discard;
    // Any button other than Save or Discard counts as Cancel, so the caller keeps the edits and
    // stops.
    default:
        return ChangesAnswer::Cancel;
    }
}

QString WidgetEditorDialogs::askSaveFileName() {
    return ChooseFileToSave(m_parent, UserSettings::FileKind::WebPage, kTitle, WebPageFilters(),
                            QStringLiteral("htm"));
}

std::optional<QColor> WidgetEditorDialogs::chooseBackgroundColor() {
    // QColorDialog::getColor gives an invalid colour when the user cancels; only a valid one
    // replaces the remembered colour.
    const QColor color =
        QColorDialog::getColor(m_lastBackground, m_parent, tr("Page Background Colour"));
    if (!color.isValid())
        return std::nullopt;
    m_lastBackground = color;
    return color;
}

std::optional<FontChoice> WidgetEditorDialogs::chooseFont(const FontChoice& current) {
    FontChoiceDialog dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

std::optional<QString> WidgetEditorDialogs::chooseLinkAddress(const QString& current) {
    LinkDialog dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.address();
}

QString WidgetEditorDialogs::chooseImageFile() {
    return ChooseFileToOpen(m_parent, UserSettings::FileKind::Picture, tr("Insert Picture"),
                            PictureFilters());
}

std::optional<QString> WidgetEditorDialogs::choosePictureText() {
    PictureTextDialog dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

std::optional<QSize> WidgetEditorDialogs::chooseTableSize() {
    TableSizeDialog dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // QSize takes width first, so columns go in as the width and rows as the height.
    return QSize(dialog.columns(), dialog.rows());
}

bool WidgetEditorDialogs::askYesNo(const QString& text) {
    // Built by hand rather than with QMessageBox::question so that the box shows the information
    // icon.
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    return box.exec() == QMessageBox::Yes;
}

bool WidgetEditorDialogs::askRestore(const QString& text) {
    // Replaces the base class's Yes/No fallback with the program's own restore question.
    return AskToRestore(m_parent, kTitle, text);
}

QString WidgetEditorDialogs::askOpenFileName() {
    return ChooseFileToOpen(m_parent, UserSettings::FileKind::WebPage, kTitle, WebPageFilters());
}

void WidgetEditorDialogs::openExternally(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace kestrova
