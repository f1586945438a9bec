/*
 * Turns reply lines from a server into finished replies: each line loses its line end and has its
 * controls escaped, a multi-line reply stays open until its closing "NNN " or bare "NNN" line, and
 * a line outside any reply that has no code is dropped.
 */
#include "upload/ftpreply.h"

namespace kestrova {

namespace {

bool startsWithCode(const QString& text) {
    // Only ASCII digits count, not the other scripts' digits that isDigit also admits.
    return text.size() >= 3 && text[0].isDigit() && text[1].isDigit() && text[2].isDigit() &&
           text[0].unicode() < 0x80 && text[1].unicode() < 0x80 && text[2].unicode() < 0x80;
}

// "NNN" alone or "NNN text": the last line of a reply.
bool isLastLine(const QString& text) {
    return startsWithCode(text) && (text.size() == 3 || text[3] == u' ');
}

} // namespace

QString WithControlsEscaped(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t') || code == 0x7F || (code >= 0x80 && code < 0xA0))
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void FtpReplyReader::takeLine(QByteArrayView line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString text = WithControlsEscaped(QString::fromUtf8(line));
    // While a reply is open, every line joins it, and only a line that starts with a code followed
    // by a blank, or is the code alone, closes it.
    if (!m_open.isEmpty()) {
        m_open += QStringLiteral("\r\n") + text;
        if (isLastLine(text)) {
            m_replies.append(m_open);
            m_lastCode = text.first(3).toInt();
            m_open.clear();
        }
        return;
    }
    if (!startsWithCode(text))
        return;
    if (text.size() > 3 && text[3] == u'-') {
        m_open = text;
        return;
    }
    m_replies.append(text);
    m_lastCode = text.first(3).toInt();
}

void FtpReplyReader::clear() {
    m_replies.clear();
    m_open.clear();
    m_lastCode = 0;
}

} // namespace kestrova
