#include "storage/formstate.h"

#include "storage/datafolders.h"
#include "storage/formwindow.h"
#include "storage/inidocument.h"
#include "storage/passwordprotector.h"

#include <cmath>
#include <optional>
#include <QRegularExpression>

namespace kestrova {

namespace {

const QString kTextSection = QStringLiteral("TEXT");
const QString kSizeKey = QStringLiteral("SIZE");
const QString kLineBreak = QStringLiteral("\r\n");
const QString kEscapedNewLine = QStringLiteral("_##_NEWLINE_##_");

QString itemKey(const QString& list, const QString& header, int item) {
    return list + u'_' + header + u'_' + QString::number(item);
}

QString subItemKey(const QString& list, const QString& header, int item, int subItem) {
    return itemKey(list, header, item) + u'_' + QString::number(subItem);
}

// The leading number of a text, blanks skipped wherever they stand, 0 when there is none, rounded
// to the nearest whole number with halves going to the even one. Nothing when it does not fit a
// signed 16-bit count.
std::optional<int> leadingCount(QString text) {
    static const QRegularExpression blanks(QStringLiteral("[ \t\r\n]"));
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text.remove(blanks));
    const double value =
        match.hasMatch()
            ? std::nearbyint(match.captured(0).replace(u'd', u'e').replace(u'D', u'e').toDouble())
            : 0.0;
    if (!(value >= -32768.0 && value <= 32767.0))
        return std::nullopt;
    return int(value);
}

// One list's rows from its section; false when the load must stop here. Rows read before an error
// are kept.
bool loadList(const IniDocument& doc, const QString& name, FormWindow& window) {
    const QString size = doc.value(name, kSizeKey);
    if (size.isEmpty()) // splits into no parts: there is no row count to read
        return false;
    const QStringList parts = size.split(u'x');
    const std::optional<int> rows = leadingCount(parts[0]);
    const std::optional<int> columns = parts.size() == 2 ? leadingCount(parts[1]) : 1;
    if (!rows || !columns)
        return false;
    const QStringList headers = window.headers(name);
    QList<FormWindow::Row> loaded;
    bool complete = true;
    for (int i = 1; i <= *rows && complete; ++i) {
        if (headers.isEmpty()) {
            complete = false;
            break;
        }
        FormWindow::Row row{UnescapeLineBreaks(doc.value(name, itemKey(name, headers[0], i)))};
        for (int j = 1; j < *columns; ++j) {
            if (j >= headers.size()) { // no such column to hold the sub-item
                complete = false;
                break;
            }
            const QString value = doc.value(name, subItemKey(name, headers[j - 1], i, j));
            if (value.isEmpty())
                continue;
            while (row.size() <= j)
                row.append(QString());
            row[j] = UnescapeLineBreaks(value);
        }
        loaded.append(row);
    }
    window.setRows(name, loaded);
    return complete;
}

} // namespace

QString EscapeLineBreaks(const QString& text) {
    // A lone CR or LF would end the line in the file and lose the rest of the value, so it is
    // stored as a line break too.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(lineBreak, kEscapedNewLine);
}

QString UnescapeLineBreaks(const QString& text) {
    return QString(text).replace(kEscapedNewLine, kLineBreak);
}

bool SaveFormState(const DataFolders& folders, QString fileName, const FormWindow& window,
                   const PasswordProtector& protector) {
    const QString path = folders.dataFilePath(std::move(fileName));
    IniDocument doc = IniDocument::load(path);
    for (const FormWindow::Control& control : window.controls()) {
        switch (control.kind) {
        case FormWindow::Kind::TextBox:
            doc.setValue(kTextSection, control.name, EscapeLineBreaks(window.text(control.name)));
            break;
        case FormWindow::Kind::MaskedBox:
            doc.setValue(kTextSection, control.name, protector.protect(window.text(control.name)));
            break;
        case FormWindow::Kind::ListView: {
            const QStringList headers = window.headers(control.name);
            const QList<FormWindow::Row> rows = window.rows(control.name);
            doc.setValue(control.name, kSizeKey,
                         QString::number(rows.size()) + u'x' + QString::number(headers.size()));
            for (int i = 1; i <= rows.size(); ++i) {
                const FormWindow::Row& row = rows[i - 1];
                doc.setValue(control.name, itemKey(control.name, headers.value(0), i),
                             EscapeLineBreaks(row.value(0)));
                for (int j = 1; j < row.size(); ++j)
                    doc.setValue(control.name, subItemKey(control.name, headers.value(j - 1), i, j),
                                 EscapeLineBreaks(row[j]));
            }
            break;
        }
        }
    }
    return doc.save(path);
}

void LoadFormState(const DataFolders& folders, QString fileName, FormWindow& window,
                   const PasswordProtector& protector) {
    const IniDocument doc = IniDocument::load(folders.dataFilePath(std::move(fileName)));
    for (const FormWindow::Control& control : window.controls()) {
        switch (control.kind) {
        case FormWindow::Kind::TextBox:
            window.setText(control.name, QString());
            window.setText(control.name, UnescapeLineBreaks(doc.value(kTextSection, control.name)));
            break;
        case FormWindow::Kind::MaskedBox: {
            window.setText(control.name, QString());
            const QString stored = doc.value(kTextSection, control.name);
            window.setText(control.name, PasswordProtector::isProtected(stored)
                                             ? protector.unprotect(stored)
                                             : UnescapeLineBreaks(stored));
            break;
        }
        case FormWindow::Kind::ListView:
            window.setRows(control.name, {});
            if (!loadList(doc, control.name, window))
                return;
            break;
        }
    }
}

} // namespace kestrova
