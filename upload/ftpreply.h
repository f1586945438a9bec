#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kestrova {

// Reads a server's reply lines as they arrive and gathers them into replies. A reply is one line
// "NNN text", or several: a first line "NNN-text", continuation lines, and a last line that begins
// with a code and a blank. Its code is the last line's code (a server that opens with "250-" and
// ends with "550 " has refused). Control characters from the server are shown escaped, so a reply
// can be printed on a terminal or in a window as it is.
class FtpReplyReader final {
public:
    void takeLine(QByteArrayView line);
    void clear();

    // Every finished reply, its lines joined with CR LF.
    const QStringList& replies() const { return m_replies; }
    // The code of the last finished reply, 0 before the first.
    int lastCode() const { return m_lastCode; }
    // A reply whose last line has not come: whatever the command was, it did not succeed.
    bool replyOpen() const { return !m_open.isEmpty(); }

private:
    QStringList m_replies;
    QString m_open;
    int m_lastCode = 0;
};

// The text with every control character but tab written as \xNN.
QString WithControlsEscaped(const QString& text);

} // namespace kestrova
