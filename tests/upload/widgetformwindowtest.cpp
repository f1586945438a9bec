/*
 * Checks WidgetFormWindow, which presents a tree of Qt widgets as a FormWindow of named controls
 * that form state files can store. SampleWindow builds one window holding the controls the walk
 * lists, some inside a group box, and others it passes over. The tests check which controls are
 * listed and in what order, and how texts and list rows are handed over. They also run a full save
 * and load through SaveFormState and LoadFormState with a PasswordProtector.
 */
#include "widgets/widgetformwindow.h"

#include "storage/datafolders.h"
#include "storage/formstate.h"
#include "storage/passwordprotector.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrova {
namespace {

using Kind = FormWindow::Kind;

// Creates W as a child of parent, which then owns it, names it, and adds it to the parent's layout
// when one exists.
template <typename W> W* add(QWidget* parent, const QString& name) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if (parent->layout())
        parent->layout()->addWidget(widget);
    return widget;
}

// A window with every kind of control the walk meets, some of them inside a frame.
struct SampleWindow {
    QWidget window;
    QLineEdit* name;
    QLineEdit* password;
    QPlainTextEdit* notes;
    QTextEdit* details;
    QTreeWidget* list;
    QLineEdit* status;

    SampleWindow() {
        // A layout made with a parent widget becomes that widget's layout, which add then finds.
        new QVBoxLayout(&window);
        name = add<QLineEdit>(&window, QStringLiteral("txtName"));
        auto* frame = add<QGroupBox>(&window, QStringLiteral("fraInner"));
        new QVBoxLayout(frame);
        password = add<QLineEdit>(frame, QStringLiteral("txtPassword"));
        password->setEchoMode(QLineEdit::Password);
        notes = add<QPlainTextEdit>(frame, QStringLiteral("txtNotes"));
        add<QSpinBox>(frame, QStringLiteral("spnCount"));
        add<QComboBox>(frame, QStringLiteral("cmbChoice"))->setEditable(true);
        details = add<QTextEdit>(&window, QStringLiteral("txtDetails"));
        add<QTextBrowser>(&window, QStringLiteral("brwPreview"));
        add<QLineEdit>(&window, QString()); // unnamed: not part of the file
        list = add<QTreeWidget>(&window, QStringLiteral("lvwItems"));
        // The trailing space in "Item Name " is kept, and the stored key in the save test carries
        // it.
        list->setHeaderLabels({QStringLiteral("Item Name "), QStringLiteral("Value")});
        auto* headless = add<QTreeWidget>(&window, QStringLiteral("tvwSteps"));
        headless->setHeaderHidden(true);
        status = add<QLineEdit>(&window, QStringLiteral("txtStatus"));
        status->setReadOnly(true);
        // Left out: the tests expect it neither in controls() nor in the stored file, and setText
        // on it changes nothing.
        WidgetFormWindow::leaveOut(status);
    }
};

TEST(WidgetFormWindow, ListsStorableControlsInTreeOrder) {
    SampleWindow sample;
    const WidgetFormWindow form(&sample.window);
    QList<std::pair<Kind, QString>> listed;
    for (const FormWindow::Control& control : form.controls())
        listed.append({control.kind, control.name});
    // Absent from the list are the spin box, the editable combo box, the text browser, the unnamed
    // edit, the tree with a hidden header and the left-out status edit. The password edit is a
    // MaskedBox, and the group box's children come between txtName and txtDetails.
    const QList<std::pair<Kind, QString>> expected{
        {Kind::TextBox, QStringLiteral("txtName")},
        {Kind::MaskedBox, QStringLiteral("txtPassword")},
        {Kind::TextBox, QStringLiteral("txtNotes")},
        {Kind::TextBox, QStringLiteral("txtDetails")},
        {Kind::ListView, QStringLiteral("lvwItems")},
    };
    EXPECT_EQ(listed, expected);
}

TEST(WidgetFormWindow, HandsOverTextsWithCrLfAndRowsByColumn) {
    SampleWindow sample;
    WidgetFormWindow form(&sample.window);
    sample.notes->setPlainText(QStringLiteral("one\ntwo"));
    // text() gives line ends as CRLF, and setText turns CRLF back into LF.
    EXPECT_EQ(form.text(QStringLiteral("txtNotes")), QStringLiteral("one\r\ntwo"));
    form.setText(QStringLiteral("txtDetails"), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(sample.details->toPlainText(), QStringLiteral("a\nb\n"));
    form.setText(QStringLiteral("txtStatus"), QStringLiteral("ignored"));
    EXPECT_TRUE(sample.status->text().isEmpty());

    EXPECT_EQ(form.headers(QStringLiteral("lvwItems")),
              (QStringList{QStringLiteral("Item Name "), QStringLiteral("Value")}));
    // The second row has only its first column, and rows() gives it back with one cell, not
    // padded.
    form.setRows(QStringLiteral("lvwItems"),
                 {{QStringLiteral("first"), QStringLiteral("1")}, {QStringLiteral("second")}});
    ASSERT_EQ(sample.list->topLevelItemCount(), 2);
    EXPECT_EQ(sample.list->topLevelItem(0)->text(1), QStringLiteral("1"));
    // The second item holds no sub-item, and its row says so.
    EXPECT_EQ(form.rows(QStringLiteral("lvwItems")),
              (QList<FormWindow::Row>{{QStringLiteral("first"), QStringLiteral("1")},
                                      {QStringLiteral("second")}}));
}

TEST(WidgetFormWindow, SavesAndRestoresAWindowThroughTheFormStateFile) {
    const test::TestFolder folder;
    const DataFolders folders(folder.path());
    const PasswordProtector protector(folder.file(QStringLiteral("key")));
    {
        SampleWindow sample;
        sample.name->setText(QStringLiteral("Acme"));
        sample.password->setText(QStringLiteral("s3cret-word"));
        sample.notes->setPlainText(QStringLiteral("line 1\nline 2"));
        sample.status->setText(QStringLiteral("Upload Over"));
        // The item belongs to the tree; the pointer is kept only to be marked unused.
        auto* item = new QTreeWidgetItem(sample.list, {QStringLiteral("x"), QStringLiteral("y")});
        Q_UNUSED(item);
        ASSERT_TRUE(SaveFormState(folders, QStringLiteral(":state.ini"),
                                  WidgetFormWindow(&sample.window), protector));
    }
    const QByteArray stored = test::TestFolder::read(folder.file(QStringLiteral("state.ini")));
    // Newlines are stored as a marker, and the cell key starts with the list's name and its first
    // header, trailing space included.
    EXPECT_TRUE(stored.contains("txtNotes=line 1_##_NEWLINE_##_line 2"));
    EXPECT_TRUE(stored.contains("lvwItems_Item Name _1_1=y"));
    // The password is absent from the file in plain form, and the left-out status edit is absent
    // altogether.
    EXPECT_FALSE(stored.contains("s3cret-word"));
    EXPECT_FALSE(stored.contains("txtStatus"));

    SampleWindow reopened;
    WidgetFormWindow form(&reopened.window);
    // Loading with the same protector gives the password back in plain text.
    ASSERT_TRUE(LoadFormState(folders, QStringLiteral(":state.ini"), form, protector));
    EXPECT_EQ(reopened.name->text(), QStringLiteral("Acme"));
    EXPECT_EQ(reopened.password->text(), QStringLiteral("s3cret-word"));
    EXPECT_EQ(reopened.notes->toPlainText(), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(form.rows(QStringLiteral("lvwItems")),
              (QList<FormWindow::Row>{{QStringLiteral("x"), QStringLiteral("y")}}));
}

} // namespace
} // namespace kestrova
