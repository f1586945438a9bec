#include "editor/editordialogs.h"

#include "editor/fontchoicedialog.h"
#include "editor/linkdialog.h"
#include "editor/tablesizedialog.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace kestrova {

namespace {
const QString kTitle = QStringLiteral("Kestrova");
const QString kPageFilter = QStringLiteral("Web Page (*.htm);;All Files (*)");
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
    default:
        return ChangesAnswer::Cancel;
    }
}

QString WidgetEditorDialogs::askSaveFileName() {
    QFileDialog dialog(m_parent, kTitle, QString(), kPageFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> WidgetEditorDialogs::chooseBackgroundColor() {
    const QColor color = QColorDialog::getColor(m_lastBackground, m_parent,
                                                QStringLiteral("Page Background Colour"));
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
    return QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Insert Picture"), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.svg *.webp *.bmp);;All Files (*)"));
}

std::optional<QSize> WidgetEditorDialogs::chooseTableSize() {
    TableSizeDialog dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSize(dialog.columns(), dialog.rows());
}

bool WidgetEditorDialogs::askYesNo(const QString& text) {
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    return box.exec() == QMessageBox::Yes;
}

QString WidgetEditorDialogs::askOpenFileName() {
    return QFileDialog::getOpenFileName(m_parent, kTitle, QString(), kPageFilter);
}

void WidgetEditorDialogs::openExternally(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace kestrova
