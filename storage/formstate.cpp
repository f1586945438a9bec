/*
 * Moves a window's text boxes, masked boxes and list views to and from an INI form-state file
 * through one IniDocument. Saving starts from the file's existing content, sets one value per
 * control in the order controls() gives, and writes the document once. Loading checks the bytes
 * first, then clears and refills each control. Masked boxes pass through PasswordProtector or are
 * marked as held in the keyring. Problems are gathered into one message instead of stopping the
 * walk.
 */
#include "storage/formstate.h"

#include "storage/datafolders.h"
#include "storage/formwindow.h"
#include "storage/inidocument.h"
#include "storage/inistore.h"
#include "storage/passwordprotector.h"

#include <cmath>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace kestrova {

namespace {

const QString kTextSection = QStringLiteral("TEXT");
const QString kSizeKey = QStringLiteral("SIZE");
const QString kLineBreak = QStringLiteral("\r\n");
const QString kEscapedNewLine = QStringLiteral("_##_NEWLINE_##_");
// The value of a masked box whose secret the desktop's keyring holds.
const QString kKeptInKeyring = QStringLiteral("kvkeyring:");

// Example: list "Links", header "Name", item 3 gives "Links_Name_3"; items count from 1.
QString itemKey(const QString& list, const QString& header, int item) {
    return list + u'_' + header + u'_' + QString::number(item);
}

// Example: "Links_Name_3_2" for sub-item 2 of item 3; saving and loading both pass the header of
// the column before the sub-item.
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
    // Blanks are removed everywhere before matching, so " 1 2x" reads as 12; a 'd' or 'D' exponent
    // is read as 'e'.
    const QRegularExpressionMatch match = number.match(text.remove(blanks));
    // Examples: "2.5" gives 2 and "3.5" gives 4 under the default rounding mode; "abc" has no
    // match and gives 0.
    const double value =
        match.hasMatch()
            ? std::nearbyint(match.captured(0).replace(u'd', u'e').replace(u'D', u'e').toDouble())
            : 0.0;
    // The negated range test also refuses a NaN; "40000" or "1e9" gives nothing.
    if (!(value >= -32768.0 && value <= 32767.0))
        return std::nullopt;
    return int(value);
}

// One list's rows from its section; what could not be loaded, for the user, or the empty text.
// A list without a section is an empty list.
QString loadList(const IniDocument& doc, const QString& name, FormWindow& window) {
    const QString size = doc.value(name, kSizeKey);
    if (size.isEmpty())
        return {};
    // "3x2" gives 3 rows and 2 columns; a size without exactly one 'x', such as "3", is taken as
    // one column.
    const QStringList parts = size.split(u'x');
    const std::optional<int> rows = leadingCount(parts[0]);
    const std::optional<int> columns = parts.size() == 2 ? leadingCount(parts[1]) : 1;
    if (!rows || !columns)
        return QCoreApplication::translate("kestrova::Storage",
                                           "the list %1 (its size \"%2\" cannot be read)")
            .arg(name, size);
    const QStringList headers = window.headers(name);
    QList<FormWindow::Row> loaded;
    bool cellsLeftOut = false;
    // A negative row count or a list with no headers loads no rows, though setRows still replaces
    // the list.
    for (int i = 1; i <= *rows && !headers.isEmpty(); ++i) {
        // Each row starts with its item text, read under the first header.
        FormWindow::Row row{UnescapeLineBreaks(doc.value(name, itemKey(name, headers[0], i)))};
        for (int j = 1; j < *columns; ++j) {
            // A column the list does not have can hold nothing; only a value in it is lost.
            const QString value = doc.value(name, subItemKey(name, headers.value(j - 1), i, j));
            // An empty cell is skipped before the column check, so only a value beyond the list's
            // columns counts as left out.
            if (value.isEmpty())
                continue;
            if (j >= headers.size()) {
                cellsLeftOut = true;
                continue;
            }
            // Pads with empty cells so a row with gaps keeps each value in its own column.
            while (row.size() <= j)
                row.append(QString());
            row[j] = UnescapeLineBreaks(value);
        }
        loaded.append(row);
    }
    window.setRows(name, loaded);
    // The size was readable here, so the message only concerns dropped cells and names how many
    // columns the list has.
    return cellsLeftOut ? QCoreApplication::translate("kestrova::Storage",
                                                      "the columns of the list %1 beyond its %2")
                              .arg(name)
                              .arg(headers.size())
                        : QString();
}

} // namespace

QString EscapeLineBreaks(const QString& text) {
    // A lone CR or LF would end the line in the file and lose the rest of the value, so it is
    // stored as a line break too.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The alternation tries CR LF first, so a Windows line break becomes one marker, not two; a
    // lone CR or LF comes back as CR LF after unescaping.
    return QString(text).replace(lineBreak, kEscapedNewLine);
}

QString UnescapeLineBreaks(const QString& text) {
    return QString(text).replace(kEscapedNewLine, kLineBreak);
}

Result<Done> SaveFormState(const DataFolders& folders, QString fileName, const FormWindow& window,
                           const PasswordProtector& protector, const QStringList& inKeyring) {
    // Loading the current file first keeps its other sections and keys, and the bytes of lines
    // left unchanged.
    const QString path = folders.dataFilePath(std::move(fileName));
    IniDocument doc = IniDocument::load(path);
    std::optional<Failure> unsealed;
    QString keyNotice;
    for (const FormWindow::Control& control : window.controls()) {
        switch (control.kind) {
        case FormWindow::Kind::TextBox:
            doc.setValue(kTextSection, control.name, EscapeLineBreaks(window.text(control.name)));
            break;
        case FormWindow::Kind::MaskedBox: {
            // A keyring control stores only the mark and never reaches the protector.
            if (inKeyring.contains(control.name)) {
                doc.setValue(kTextSection, control.name, kKeptInKeyring);
                break;
            }
            // Without a usable key the old value stays: never an empty or plain password.
            const Result<PasswordProtector::Sealed> sealed =
                protector.protect(window.text(control.name));
            // The failed box's line is left as it was; only the last sealing failure is kept for
            // the message, and the rest of the window is still saved.
            if (!sealed) {
                unsealed = Failure{sealed.error()};
                break;
            }
            doc.setValue(kTextSection, control.name, sealed->stored);
            // When several boxes are sealed, the last one's notice is the one kept.
            keyNotice = sealed->notice;
            break;
        }
        case FormWindow::Kind::ListView: {
            const QStringList headers = window.headers(control.name);
            const QList<FormWindow::Row> rows = window.rows(control.name);
            // SIZE records the header count as the column count; cells of rows beyond it from an
            // earlier save stay in the file, since setValue never removes keys, but loading reads
            // only SIZE rows.
            doc.setValue(control.name, kSizeKey,
                         QString::number(rows.size()) + u'x' + QString::number(headers.size()));
            for (int i = 1; i <= rows.size(); ++i) {
                const FormWindow::Row& row = rows[i - 1];
                doc.setValue(control.name, itemKey(control.name, headers.value(0), i),
                             EscapeLineBreaks(row.value(0)));
                // A row writes only the cells it has, so keys for cells past its length keep what
                // the file held before.
                for (int j = 1; j < row.size(); ++j)
                    doc.setValue(control.name, subItemKey(control.name, headers.value(j - 1), i, j),
                                 EscapeLineBreaks(row[j]));
            }
            break;
        }
        }
    }
    // The file is written even when a masked box could not be sealed, so the other values are not
    // lost.
    const Result<void> saved = doc.save(path);
    if (saved && !unsealed)
        return Done{keyNotice};
    QStringList parts;
    if (!saved)
        parts << QCoreApplication::translate("kestrova::Storage",
                                             "%1 could not be saved: %2. Free some space or check "
                                             "that the folder can be written, then save again.")
                     .arg(QDir::toNativeSeparators(path), saved.error());
    // A sealing failure's message takes the place of the key notice; empty parts are dropped so
    // the joined text never has blank lines.
    parts << (unsealed ? unsealed->message : keyNotice);
    parts.removeAll(QString());
    return Failure{parts.join(u'\n')};
}

Result<Done> LoadFormState(const DataFolders& folders, QString fileName, FormWindow& window,
                           const PasswordProtector& protector, QStringList* inKeyring) {
    const QString path = folders.dataFilePath(std::move(fileName));
    // Every check runs before any control is touched, so an unreadable file leaves the window as
    // it was.
    const QByteArray bytes = ReadTextFile(path);
    if (const Result<void> readable = IniDocument::checkReadable(bytes); !readable)
        return Failure{QCoreApplication::translate(
                           "kestrova::Storage",
                           "%1 cannot be read: %2. Open it in a text editor and save it as "
                           "UTF-8 text with ordinary line ends.")
                           .arg(QDir::toNativeSeparators(path), readable.error())};
    const IniDocument doc = IniDocument::fromBytes(bytes);
    QStringList leftOut;
    QString keyNotice;
    for (const FormWindow::Control& control : window.controls()) {
        switch (control.kind) {
        case FormWindow::Kind::TextBox:
            window.setText(control.name, QString());
            window.setText(control.name, UnescapeLineBreaks(doc.value(kTextSection, control.name)));
            break;
        case FormWindow::Kind::MaskedBox: {
            // Cleared first so a keyring mark or a password that cannot be opened leaves the box
            // empty.
            window.setText(control.name, QString());
            const QString stored = doc.value(kTextSection, control.name);
            if (stored == kKeptInKeyring) {
                if (inKeyring)
                    inKeyring->append(control.name);
                break;
            }
            // A value not in protected form is shown as stored, with its line breaks restored.
            if (!PasswordProtector::isProtected(stored)) {
                window.setText(control.name, UnescapeLineBreaks(stored));
                break;
            }
            const Result<QString> plain = protector.unprotect(stored);
            // A password that cannot be opened shows an empty box; keyNotice takes this box's
            // protector message, so the last masked box decides what is shown.
            window.setText(control.name, plain.ok() ? *plain : QString());
            keyNotice = plain.error();
            break;
        }
        case FormWindow::Kind::ListView:
            // Cleared first so a list whose section is missing or whose SIZE cannot be read ends
            // up empty.
            window.setRows(control.name, {});
            if (const QString problem = loadList(doc, control.name, window); !problem.isEmpty())
                leftOut << problem;
            break;
        }
    }
    QStringList parts;
    if (!leftOut.isEmpty())
        parts << QCoreApplication::translate(
                     "kestrova::Storage",
                     "Some of %1 could not be loaded: %2. Check those entries and save "
                     "again.")
                     .arg(QDir::toNativeSeparators(path), leftOut.join(QStringLiteral("; ")));
    if (!keyNotice.isEmpty())
        parts << keyNotice;
    // Once the bytes are readable, loading always succeeds; the notice is empty when everything
    // loaded.
    return Done{parts.join(u'\n')};
}

} // namespace kestrova
