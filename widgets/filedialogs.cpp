/*
 * Wraps QFileDialog for each open, save and folder choice. Every chooser calls run with an accept
 * mode and a file mode. run opens the dialog in the folder the user settings give for the kind of
 * file, and on acceptance stores the folder of the first pick before returning all picks. The
 * single-choice forms take element 0, which is the empty string after a cancel.
 */
#include "widgets/filedialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImageReader>

namespace kestrova {

namespace {

QString allFiles() {
    return QCoreApplication::translate("kestrova::FileDialogs", "All files (*)");
}

QStringList run(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                const QStringList& filters, QFileDialog::AcceptMode accept,
                QFileDialog::FileMode mode, const QString& defaultSuffix = QString()) {
    UserSettings settings;
    // The UserSettings object lives for this call only, and supplies the start folder and takes
    // the picked folder.
    QFileDialog dialog(parent, caption, settings.startFolder(kind));
    dialog.setAcceptMode(accept);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setFileMode(mode);
    // A folder choice shows folders alone and ignores the given filters.
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else
        dialog.setNameFilters(filters);
    // A cancel, or an accept with nothing selected, returns empty and leaves the remembered folder
    // as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    settings.rememberFolder(kind, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles();
}

} // namespace

QStringList WebPageFilters() {
    return {QCoreApplication::translate("kestrova::FileDialogs", "Web Page (*.htm *.html)"),
            allFiles()};
}

QStringList PictureFilters() {
    QStringList patterns;
    // The formats are those QImageReader reports on this system, each written as a pattern, so
    // "png" becomes "*.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return {QCoreApplication::translate("kestrova::FileDialogs", "Pictures (%1)")
                .arg(patterns.join(u' ')),
            allFiles()};
}

QString ChooseFileToOpen(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                         const QStringList& filters) {
    return run(parent, kind, caption, filters, QFileDialog::AcceptOpen, QFileDialog::ExistingFile)
        .value(0);
}

QStringList ChooseFilesToOpen(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                              const QStringList& filters) {
    return run(parent, kind, caption, filters, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

QString ChooseFileToSave(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                         const QStringList& filters, const QString& defaultSuffix) {
    return run(parent, kind, caption, filters, QFileDialog::AcceptSave, QFileDialog::AnyFile,
               defaultSuffix)
        .value(0);
}

QString ChooseFolder(QWidget* parent, UserSettings::FileKind kind, const QString& caption) {
    return run(parent, kind, caption, {}, QFileDialog::AcceptOpen, QFileDialog::Directory).value(0);
}

} // namespace kestrova
