// Reads any bytes as an INI file, writes one value into it and reads the result again: every
// other line keeps its bytes and its place.
//
// The input is the file, then optionally a NUL and "section LF key LF value" naming the value to
// write (by default txtSoftwareName in TEXT, a key every project file has).

#include "storage/inidocument.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace kestrova;
using fuzz::require;

namespace {

// The lines of a file as the INI reader takes them: split at LF, one CR before it dropped.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// A name the program could write: one line, and no mark of the format in it.
bool isName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(u'=') && !name.contains(u'[') &&
           !name.contains(u']') && !name.contains(u'\r') && !name.contains(u'\n');
}

// The lines after the write are those before it, with the key's own line replaced in its place, or
// added within its section, or added at the end after a new section's header.
void checkOtherLinesKept(const QList<QByteArray>& before, const QList<QByteArray>& after,
                         const QByteArray& written, const QByteArray& header) {
    if (after.size() == before.size()) {
        qsizetype changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            if (after[i] != before[i]) {
                require(after[i] == written, "only the key's own line changes");
                ++changed;
            }
        require(changed <= 1, "one line changes at most");
        return;
    }
    if (after.size() == before.size() + 1) {
        qsizetype at = 0;
        while (at < before.size() && after[at] == before[at])
            ++at;
        require(after[at] == written, "the new line is the key's");
        QList<QByteArray> others = after;
        others.removeAt(at);
        require(others == before, "a new key leaves every other line as it was");
        return;
    }
    require(after.size() == before.size() + 2 && after.first(before.size()) == before &&
                after[before.size()] == header && after.last() == written,
            "a new section goes at the end, every other line as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf('\0');
    const QByteArray file = split < 0 ? input : input.first(split);
    const QStringList names =
        split < 0 ? QStringList() : QString::fromUtf8(input.sliced(split + 1)).split(u'\n');
    const QString section = names.value(0, QStringLiteral("TEXT"));
    const QString key = names.value(1, QStringLiteral("txtSoftwareName"));
    const QString value = names.value(2, QStringLiteral("x"));
    if (!isName(section) || !isName(key))
        return 0;

    IniDocument doc = IniDocument::fromBytes(file);
    doc.setValue(section, key, value);
    const QByteArray written = doc.toBytes();
    checkOtherLinesKept(linesOf(file), linesOf(written), (key + u'=' + value).toUtf8(),
                        (u'[' + section + u']').toUtf8());
    require(written.isEmpty() || written.endsWith("\r\n"), "every line ends with CR LF");
    if (fuzz::readsBackAsStored(value))
        require(IniDocument::fromBytes(written).value(section, key) == value,
                "the value written reads back");
    return 0;
}
