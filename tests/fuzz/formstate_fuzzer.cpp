// Loads any bytes as a form-state file into a window with boxes, a masked box and lists before
// and after one another, then saves what it got and loads that again.

#include "storage/formstate.h"
#include "storage/inidocument.h"
#include "tests/fuzz/fuzzsupport.h"
#include "tests/support/fakeformwindow.h"

#include <algorithm>
#include <cstdint>
#include <QFile>

using namespace kestrova;
using fuzz::require;
using test::FakeFormWindow;

namespace {

const QString kKept = QStringLiteral("kept");
const QString kEscape = QStringLiteral("_##_NEWLINE_##_");

// The wizard's and the upload window's names and headers, so that stored keys can be found. Every
// control starts with a value of its own, which a file that is not loaded must leave in place.
FakeFormWindow window() {
    FakeFormWindow w;
    w.box(QStringLiteral("txtSoftwareName"), kKept)
        .box(QStringLiteral("txtKeywords"), kKept)
        .box(QStringLiteral("txtPassword"), kKept, FormWindow::Kind::MaskedBox)
        .list(QStringLiteral("lvwFAQ"),
              {QStringLiteral("Frequently Asked Question"), QStringLiteral("Response")}, {{kKept}})
        .box(QStringLiteral("txtMRP"), kKept)
        .list(QStringLiteral("lvwTestimonial"),
              {QStringLiteral("Testimonial From "), QStringLiteral("More Info"),
               QStringLiteral("Testimonial")},
              {{kKept}})
        .list(QStringLiteral("lstFiles"),
              {QStringLiteral("File or Folder Name"), QStringLiteral("Path")}, {{kKept}})
        .box(QStringLiteral("txtServerName"), kKept);
    return w;
}

bool touched(const FakeFormWindow& w, const FormWindow::Control& control) {
    return control.kind == FormWindow::Kind::ListView ? w.m_rowChanges.value(control.name) > 0
                                                      : w.m_changes.contains(control.name);
}

// What one stored value may be after a load: no escape left, within the read limit.
void checkValue(const QString& value) {
    require(!value.contains(kEscape), "a loaded value holds no line-break escape");
    require(value.toUcs4().size() <= IniDocument::kReadLimit,
            "a loaded value is within the read limit");
}

bool keptItsValue(const FakeFormWindow& w, const FormWindow::Control& control) {
    return control.kind == FormWindow::Kind::ListView
               ? w.rows(control.name) == QList<FormWindow::Row>{{kKept}}
               : w.text(control.name) == kKept;
}

// A file is loaded whole or, when it is no INI text at all, not at all and the user is told.
void checkLoaded(const FakeFormWindow& w, const Result<Done>& result) {
    const QList<FormWindow::Control> controls = w.controls();
    const bool loaded = touched(w, controls.first());
    for (const FormWindow::Control& control : controls) {
        if (!loaded) {
            require(!touched(w, control) && keptItsValue(w, control),
                    "a file that is not loaded changes no control");
            continue;
        }
        require(touched(w, control), "a loaded file reaches every control");
        if (control.kind != FormWindow::Kind::ListView) {
            const QStringList changes = w.m_changes.value(control.name);
            require(changes.size() == 2 && changes[0].isEmpty(),
                    "a loaded box is emptied, then set once");
            checkValue(w.text(control.name));
            continue;
        }
        const qsizetype columns = w.headers(control.name).size();
        const QList<FormWindow::Row> rows = w.rows(control.name);
        require(rows.size() <= 32767, "a list holds at most a 16-bit count of rows");
        for (const FormWindow::Row& row : rows) {
            require(!row.isEmpty() && row.size() <= columns, "a row fits the list's columns");
            require(row.size() == 1 || !row.last().isEmpty(),
                    "a row ends with a sub-item that was set");
            for (const QString& cell : row)
                checkValue(cell);
        }
    }
    require(loaded == result.ok(), "a load succeeds exactly when it reads the file");
    require(loaded || !result.error().isEmpty(), "a file that is not loaded is reported");
}

// A text box value that the file keeps as it is: line breaks only as CR LF, and an escaped form
// that reads back as stored.
bool keptAsIs(const QString& value) {
    const QString unbroken = QString(value).remove(QStringLiteral("\r\n"));
    return !unbroken.contains(u'\r') && !unbroken.contains(u'\n') &&
           fuzz::readsBackAsStored(EscapeLineBreaks(value));
}

// A password of any realistic length; far longer ones outgrow the read limit once sealed.
bool realisticPassword(const QString& text) {
    return text.toUtf8().size() <= 1000;
}

// A loaded window saved and loaded again comes back whole: every control is read, and every
// value the file can keep as it is comes back unchanged.
void checkRoundTrip(const FakeFormWindow& loaded, const FakeFormWindow& back,
                    const Result<Done>& result) {
    require(result.ok(), "a saved window can be loaded");
    if (realisticPassword(loaded.text(QStringLiteral("txtPassword"))))
        require(result->notice.isEmpty(), "a saved window loads back without a problem");
    for (const FormWindow::Control& control : loaded.controls()) {
        require(touched(back, control), "the load of a saved window reads every control");
        switch (control.kind) {
        case FormWindow::Kind::TextBox:
            if (keptAsIs(loaded.text(control.name)))
                require(back.text(control.name) == loaded.text(control.name),
                        "a box's text survives save and load");
            break;
        case FormWindow::Kind::MaskedBox:
            if (realisticPassword(loaded.text(control.name)))
                require(back.text(control.name) == loaded.text(control.name),
                        "the masked box's text survives save and load");
            break;
        case FormWindow::Kind::ListView: {
            const QList<FormWindow::Row> rows = loaded.rows(control.name);
            const QList<FormWindow::Row> backRows = back.rows(control.name);
            require(backRows.size() == rows.size(), "a list keeps its row count");
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (std::all_of(rows[i].begin(), rows[i].end(), keptAsIs))
                    require(backRows[i] == rows[i], "a row survives save and load");
            }
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFolder scratch;
    scratch.write(QStringLiteral("fuzz.ini"), fuzz::bytesOf(data, size));
    FakeFormWindow loaded = window();
    checkLoaded(loaded, LoadFormState(scratch.folders(), QStringLiteral("fuzz.ini"), loaded,
                                      scratch.protector()));

    QFile::remove(scratch.folders().dataFilePath(QStringLiteral("back.ini")));
    require(
        SaveFormState(scratch.folders(), QStringLiteral("back.ini"), loaded, scratch.protector())
            .ok(),
        "a loaded window can be saved");
    FakeFormWindow back = window();
    checkRoundTrip(
        loaded, back,
        LoadFormState(scratch.folders(), QStringLiteral("back.ini"), back, scratch.protector()));
    return 0;
}
