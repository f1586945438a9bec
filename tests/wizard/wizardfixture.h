/*
 * Test fixture that builds a frmWizard over a temporary program folder and records what the wizard
 * asks of the outside. RecordingDialogs answers each dialog from fields a test sets beforehand,
 * and logs the questions, notices and opened addresses. WizardTest's constructor lays out a sites
 * folder and the Mini template. wizard() builds the wizard only on its first call, handing it the
 * folders, a PasswordProtector on a "key" file, a hand-over callback driven by handOverAccepted,
 * and the dialogs. The remaining helpers find child widgets by object name, type into them and
 * read them back.
 */
#pragma once

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/testfiles.h"
#include "widgets/xpcmdbutton.h"
#include "wizard/frmwizard.h"
#include "wizard/wizarddialogs.h"

#include <gtest/gtest.h>
#include <memory>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTreeWidget>
#include <QUrl>

namespace kestrova::test {

// Answers the wizard's dialogs from the test and records every notice and outside address.
struct RecordingDialogs final : WizardDialogs {
    QStringList notices;
    QList<QUrl> opened;
    // Returned as is by every chooseProductImage call; empty until a test sets it.
    QString nextProductImage;
    QString nextPagePath;
    // Counts choosePagePath calls, so a test can tell whether the wizard asked at all, even when
    // nextPagePath is empty.
    int pagePathQuestions = 0;
    QStringList replaceQuestions;
    // The answer every askReplace gets; the default false refuses.
    bool answerReplace = false;
    QStringList restoreQuestions;
    bool answerRestore = false;

    void showNotice(const QString& text) override { notices.append(text); }
    QString chooseProductImage() override { return nextProductImage; }
    QString choosePagePath() override {
        ++pagePathQuestions;
        return nextPagePath;
    }
    bool askReplace(const QString& text) override {
        replaceQuestions.append(text);
        return answerReplace;
    }
    bool askRestore(const QString& text) override {
        restoreQuestions.append(text);
        return answerRestore;
    }
    void openExternally(const QUrl& address) override { opened.append(address); }
};

// A program folder with a "sites" folder and a small template "Mini" with one file of its own.
class WizardTest : public ::testing::Test {
protected:
    static constexpr const char* kMiniTemplate =
        "<html><head><title><VELLORAN_DATA_SOFTWARENAME></title></head>"
        "<body><h1><VELLORAN_DATA_ONELINER></h1></body></html>";

    // Runs before any test body, so every test finds these files already in place when it first
    // calls wizard().
    WizardTest() {
        m_folder.makeFolder(QStringLiteral("sites"));
        m_folder.write(QStringLiteral("templates/Mini.htm"), kMiniTemplate);
        m_folder.write(QStringLiteral("templates/Mini_style.css"), "body{}");
    }

    // Made on first use, so a test can lay out its folders first.
    frmWizard& wizard() {
        if (!m_wizard) {
            // The raw pointer is kept before ownership moves into the wizard; it stays valid only
            // while m_wizard lives.
            auto dialogs = std::make_unique<RecordingDialogs>();
            m_dialogs = dialogs.get();
            m_wizard = std::make_unique<frmWizard>(
                folders(), PasswordProtector(m_folder.file(QStringLiteral("key"))),
                [this](const QString& page, std::function<bool()> write,
                       std::function<void(bool)> taken) {
                    // An editor that keeps its own page lets nothing be written.
                    if (!handOverAccepted)
                        return taken(false);
                    // write runs only when the hand-over is accepted; the page is recorded only if
                    // writing succeeded, and taken receives write's own result.
                    const bool written = write();
                    if (written)
                        handedOver.append(page);
                    taken(written);
                },
                std::move(dialogs));
        }
        return *m_wizard;
    }
    RecordingDialogs& dialogs() {
        // Builds the wizard if needed, since m_dialogs is only set once the wizard exists.
        wizard();
        return *m_dialogs;
    }
    // A new DataFolders over the test folder on each call.
    DataFolders folders() const { return DataFolders(m_folder.path()); }

    // A missing button stops the test here; emitting Click stands in for a press.
    void click(const char* button) {
        auto* found = wizard().findChild<xpcmdbutton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        emit found->Click();
    }
    QLineEdit* line(const char* name) {
        return wizard().findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPlainTextEdit* multi(const char* name) {
        return wizard().findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    QTreeWidget* list(const char* name) {
        return wizard().findChild<QTreeWidget*>(QString::fromLatin1(name));
    }
    // Types into a one-line or a multi-line box.
    void type(const char* name, const QString& text) {
        // The one-line box is tried first, then the multi-line one; a name matching neither
        // records a failure but lets the test go on.
        if (QLineEdit* box = line(name))
            box->setText(text);
        else if (QPlainTextEdit* box = multi(name))
            box->setPlainText(text);
        else
            ADD_FAILURE() << "no box " << name;
    }
    QString boxText(const char* name) {
        if (QLineEdit* box = line(name))
            return box->text();
        if (QPlainTextEdit* box = multi(name))
            return box->toPlainText();
        // Returns an empty string after the failure, so the caller's comparison fails too rather
        // than crashing.
        ADD_FAILURE() << "no box " << name;
        return {};
    }
    // One list of column texts per top-level item, in order; child items are not read.
    static QList<QStringList> entries(const QTreeWidget* tree) {
        QList<QStringList> found;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList row;
            for (int column = 0; column < tree->topLevelItem(i)->columnCount(); ++column)
                row.append(tree->topLevelItem(i)->text(column));
            found.append(row);
        }
        return found;
    }

    TestFolder m_folder;
    // The pages written and handed over to the editor.
    QStringList handedOver;
    // Read afresh on each hand-over, so a test can change it between hand-overs.
    bool handOverAccepted = true; // false: the editor kept its page, as on Cancel

private:
    RecordingDialogs* m_dialogs = nullptr;
    std::unique_ptr<frmWizard> m_wizard;
};

} // namespace kestrova::test
