/*
 * Builds every window and dialog of the program over a private program folder and hands each view
 * to a caller's check. The constructor copies the shipped template and site folders into that
 * folder and makes the editor, which lives as long as the object. forEach then visits the editor's
 * tabs, the wizard's steps and its loading frame, and each dialog in turn. Each window is shown,
 * checked and hidden before the next.
 */
#include "tests/windows/everywindow.h"

#include "app/editorwizard.h"
#include "editor/editordialogs.h"
#include "editor/fontchoicedialog.h"
#include "editor/frmloadfile.h"
#include "editor/linkdialog.h"
#include "editor/picturetextdialog.h"
#include "editor/tablesizedialog.h"
#include "storage/passwordprotector.h"
#include "tests/support/waitfor.h"
#include "uploadwindow/frmuploadinfo.h"
#include "uploadwindow/passphrasedialog.h"
#include "widgets/xpcmdbutton.h"
#include "wizard/frmwizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

namespace kestrova::test {

namespace {

void copyFolder(const QString& from, const QString& to) {
    // mkpath creates any missing parent folders, and only plain files at the top of the source
    // folder are copied, not its subfolders.
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + file, to + u'/' + file);
}

// Shows the window as it opens and lets its layout settle.
void showAsItOpens(QWidget& window) {
    window.show();
    // The wait is bounded by the 5000 passed, and processEvents then runs what showing queued,
    // such as layout and resize events.
    waitFor([&] { return window.isVisible(); }, 5000);
    QApplication::processEvents();
}

} // namespace

EveryWindow::EveryWindow() {
    for (const char* folder : {"templates", "sites"})
        copyFolder(sourceFolder() + u'/' + QLatin1String(folder),
                   m_program.file(QLatin1String(folder)));
    // The editor is made once here, so every forEach call reuses the same editor.
    m_editor = std::make_unique<frmMain>(DataFolders(m_program.path()));
}

EveryWindow::~EveryWindow() = default;

void EveryWindow::forEach(
    const std::function<void(QWidget& window, const std::string& view)>& check) {
    const DataFolders folders(m_program.path());
    const PasswordProtector protector(m_program.file(QStringLiteral("key")));

    // The editor at the size it returns to from maximised, which it was designed at.
    m_editor->showNormal();
    // Clearing the state after showNormal leaves no maximised or minimised flag on the window.
    m_editor->setWindowState(Qt::WindowNoState);
    showAsItOpens(*m_editor);
    for (int tab = 0; tab < m_editor->tabs()->count(); ++tab) {
        m_editor->tabs()->setCurrentIndex(tab);
        // Switching tabs can start writing the page, so the check waits (bounded by the 10000
        // passed) until writing ends and it sees the finished view.
        waitFor([&] { return !m_editor->isWritingPage(); }, 10000);
        check(*m_editor, "editor, tab " + m_editor->tabs()->tabText(tab).toStdString());
    }

    {
        // The wizard is scoped so it is destroyed before any dialog is built.
        frmWizard wizard(folders, protector, nullptr, nullptr, m_editor.get());
        wizard.loadProject(QStringLiteral("Thimbleclock"));
        showAsItOpens(wizard);
        for (int step = 0; step < frmWizard::StepCount; ++step) {
            wizard.ShowStep(step);
            QApplication::processEvents();
            check(wizard, "wizard, step " + std::to_string(step + 1));
        }
        // The wizard returns to the first step before the loading frame is shown.
        wizard.ShowStep(0);
        wizard.showOpenExisting();
        QApplication::processEvents();
        check(wizard, "wizard, frame for loading a project");
        wizard.hide();
    }

    // Each dialog is a temporary passed by rvalue: it is shown, checked and hidden, and destroyed
    // at the end of its call's statement.
    const auto dialog = [&](QDialog&& shown, const std::string& name) {
        showAsItOpens(shown);
        check(shown, name);
        shown.hide();
    };
    // The open chooser gets one recent page in the program folder and the sample project as its
    // list.
    dialog(frmLoadFile({{UserSettings::Recent::Kind::Page, m_program.file(QStringLiteral("a.htm"))},
                        {UserSettings::Recent::Kind::Project, QStringLiteral("Thimbleclock")}},
                       m_editor.get()),
           "open chooser");
    dialog(FrmUploadInfo(folders, protector, m_editor.get()), "upload window");
    dialog(LinkDialog(QString(), m_editor.get()), "link dialog");
    dialog(TableSizeDialog(m_editor.get()), "table dialog");
    dialog(PictureTextDialog(m_editor.get()), "picture text dialog");
    dialog(FontChoiceDialog(FontChoice{}, m_editor.get()), "font dialog");
    dialog(PassphraseDialog(m_program.file(QStringLiteral("id_ed25519")), m_editor.get()),
           "passphrase dialog");
}

} // namespace kestrova::test
