// Reads any bytes as what a server says on the control connection, line by line as libcurl hands
// the lines over, and gathers them into replies.

#include "tests/fuzz/fuzzsupport.h"
#include "upload/ftpreply.h"

using namespace kestrova;
using fuzz::require;

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool startsWithCode(const QString& line) {
    return line.size() >= 3 && isAsciiDigit(line[0]) && isAsciiDigit(line[1]) &&
           isAsciiDigit(line[2]);
}

// "NNN" alone or "NNN text".
bool isLastLine(const QString& line) {
    return startsWithCode(line) && (line.size() == 3 || line[3] == u' ');
}

bool showsNoControls(const QString& line) {
    for (const QChar c : line) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t') || code == 0x7F || (code >= 0x80 && code < 0xA0))
            return false;
    }
    return true;
}

// One reply: "NNN text" alone, or "NNN-text", lines that do not end it, and a last line
// "NNN text" whose code is the reply's.
void checkReply(const QStringList& lines) {
    for (const QString& line : lines)
        require(showsNoControls(line), "a reply shows no control characters of the server");
    require(startsWithCode(lines.first()), "a reply begins with a code");
    if (lines.size() == 1) {
        require(lines.first().size() == 3 || lines.first()[3] != u'-',
                "a reply of one line is no opening line");
        return;
    }
    require(lines.first()[3] == u'-', "a reply of several lines opens with NNN-");
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        require(!isLastLine(lines[i]), "a reply ends at its first NNN line");
    require(isLastLine(lines.last()), "a reply of several lines ends with NNN and a blank");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray said = fuzz::bytesOf(data, size);
    FtpReplyReader reader;
    QStringList shown; // every line as the reader shows it
    for (qsizetype at = 0; at < said.size();) {
        const qsizetype end = said.indexOf('\n', at);
        const qsizetype next = end < 0 ? said.size() : end + 1;
        QByteArray line = said.sliced(at, next - at);
        reader.takeLine(line);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        shown.append(WithControlsEscaped(QString::fromUtf8(line)));
        at = next;
    }

    // Each reply is made of lines the server sent one after another, the replies in order.
    qsizetype from = 0;
    for (const QString& reply : reader.replies()) {
        const QStringList lines = reply.split(QStringLiteral("\r\n"));
        checkReply(lines);
        const qsizetype first = shown.indexOf(lines.first(), from);
        require(first >= 0 && shown.sliced(first).first(
                                  std::min(shown.size() - first, lines.size())) == lines,
                "a reply is the lines the server sent, in order");
        from = first + lines.size();
    }
    const int expected =
        reader.replies().isEmpty()
            ? 0
            : reader.replies().last().split(QStringLiteral("\r\n")).last().first(3).toInt();
    require(reader.lastCode() == expected, "the code is the last reply's last line's");

    reader.clear();
    require(reader.replies().isEmpty() && reader.lastCode() == 0 && !reader.replyOpen(),
            "a cleared reader holds nothing");
    return 0;
}
