/*
 * Turns the engine's failure reports into the upload window's closing summary. add keeps each raw
 * report for details(), reads its fields with Read and checks whether its message is a server
 * reply with ServerReply. It then picks one plain sentence. Reports that yield the same sentence
 * share one Reason, which gathers the names of the files not sent or not deleted. reasons()
 * renders the Reasons in the order their first report arrived, with each file list capped, and
 * details() re-renders the raw reports with translated field names.
 */
#include "uploadwindow/uploadfailures.h"

#include <algorithm>
#include <optional>
#include <QRegularExpression>

namespace kestrova {

namespace {

// At most ten names per list in reasons(). For example, 13 names show the first ten and then "3
// more".
constexpr qsizetype kNamesShown = 10;
const QString kFileField = QStringLiteral("File: ");
// In a file's field, between the local path and the server path it was to go to.
const QString kFileTo = QStringLiteral(" to /");

// What a report holds, read back from its fields.
struct Report {
    QString message;
    QString procedure;
    QString description;
    QString serverPath; // of the file it concerns, when it names one
};

// "Error Msg: ", "Procedure: ", the details, and after a file's failure "File: <local> to
// <server path>" (a removal names the server path alone). A record without fields is a message of
// its own ("No files found.").
Report Read(const QString& text) {
    static const QString kMessage = QStringLiteral("Error Msg: ");
    Report report;
    // Text that does not start with the message field is taken whole as the message, and
    // procedure, description and server path stay empty.
    if (!text.startsWith(kMessage)) {
        report.message = text.trimmed();
        return report;
    }
    // Splits on LF with an optional CR before it, so reports with either line ending parse alike.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    // The message is the rest of the first line only. The field names are matched on every line
    // below, the first one included.
    report.message = lines.constFirst().mid(kMessage.size()).trimmed();
    // For a file line, lastIndexOf(" to /") + 4 skips " to " but keeps the slash, so
    // "C:\site\a.htm to /www/a.htm" yields "/www/a.htm". A value without " to /" is taken as the
    // server path as it stands.
    for (const QString& line : lines) {
        // section(": ", 1) keeps everything after the first ": ", so a value that itself holds ":
        // " stays whole.
        const QString value = line.section(QStringLiteral(": "), 1).trimmed();
        if (line.startsWith(QLatin1String("Procedure: ")))
            report.procedure = value;
        else if (line.startsWith(QLatin1String("Description: ")))
            report.description = value;
        else if (line.startsWith(kFileField))
            report.serverPath =
                value.contains(kFileTo) ? value.mid(value.lastIndexOf(kFileTo) + 4) : value;
    }
    return report;
}

// The server's own reply: its code and its words.
struct Reply {
    int code = 0;
    QString words;
};

std::optional<Reply> ServerReply(const QString& message) {
    // Needs a three-digit code from 100 to 599, then a space or a hyphen, then the words.
    // DotMatchesEverything lets the words run over line breaks. For example, "553 Could not create
    // file." gives code 553.
    static const QRegularExpression reply(QStringLiteral("^([1-5][0-9][0-9])[ -]\\s*(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = reply.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return Reply{match.captured(1).toInt(), match.captured(2)};
}

// Finds the pattern anywhere in the reply's words, ignoring case. The expression is compiled anew
// on each call.
bool Says(const Reply& reply, const char* pattern) {
    return reply.words.contains(QRegularExpression(QString::fromLatin1(pattern),
                                                   QRegularExpression::CaseInsensitiveOption));
}

QString FolderOf(const QString& serverPath) {
    const qsizetype slash = serverPath.lastIndexOf(u'/');
    // "/www/a.htm" gives "/www". "/a.htm" gives "/", because a slash at index 0 would otherwise
    // leave the empty string.
    return slash == 0 ? QStringLiteral("/") : serverPath.left(slash);
}

} // namespace

UploadFailures::UploadFailures(QString remoteFolder) : m_remoteFolder(std::move(remoteFolder)) {}

void UploadFailures::add(const QString& text) {
    m_reports.append(text);
    const Report report = Read(text);
    const bool sending = report.procedure == QLatin1String("FTPPut");
    const bool removing = report.procedure == QLatin1String("FTPDelete");
    // A server path with a slash names its own folder. Otherwise the trimmed remote folder is
    // used, or, when that is blank, a phrase for the login's start folder.
    const QString folder = report.serverPath.contains(u'/') ? FolderOf(report.serverPath)
                           : m_remoteFolder.trimmed().isEmpty()
                               ? tr("the folder the login starts in")
                               : m_remoteFolder.trimmed();

    QString sentence;
    const std::optional<Reply> reply = ServerReply(report.message);
    // The tests run in order and the first match wins. The program's own description, and a
    // message that is no server reply, are taken before any reply code is judged.
    if (report.message == QLatin1String("No files found.")) {
        sentence = tr("A folder in the queue, or one inside it, holds no files of its own, so "
                      "the upload of its folders stopped there: add the folders that hold files "
                      "to the queue instead, or remove the empty one.");
    } else if (!report.description.isEmpty()) {
        sentence = report.description; // our own side failed, and says why
    } else if (!reply) {
        sentence = report.message; // the program's own words already
    } else if (reply->code == 421) {
        sentence = tr("The server closed the connection, as servers do when they are busy or "
                      "when a login opens too many connections: set Connections to 1, or try "
                      "again later.");
    } else if (reply->code >= 500 && reply->code <= 504) {
        sentence = tr("The server does not understand a command the upload needs: ask the "
                      "server's administrator, with the details below.");
    } else if ((sending || removing) && Says(*reply, "no such|not found|does not exist")) {
        sentence = tr("The server reports a missing folder at %1: check the Remote Directory.")
                       .arg(folder);
    } else if (sending && (reply->code == 452 || reply->code == 552 ||
                           Says(*reply, "quota|space|disk full|storage"))) {
        sentence = tr("The server has no room left in %1: free some space there, or ask your "
                      "host for more.")
                       .arg(folder);
    } else if (reply->code < 500) {
        sentence = tr("The server could not do it just now, a passing fault on its side: try "
                      "again later.");
    } else if (sending && (reply->code == 550 || reply->code == 553 || reply->code == 532)) {
        sentence = tr("The server refused to write into %1: check that this login may write "
                      "there.")
                       .arg(folder);
    } else if (removing && (reply->code == 550 || reply->code == 553 || reply->code == 532)) {
        sentence = tr("The server refused to delete files in %1: check that this login may "
                      "delete there.")
                       .arg(folder);
    } else if (report.procedure == QLatin1String("FTPChangeRemoteFolder")) {
        sentence = tr("The server would not open %1: check the Remote Directory, and that "
                      "this login may use that folder.")
                       .arg(folder);
    } else if (report.procedure == QLatin1String("FTPLogin") || reply->code == 530) {
        sentence = tr("The server refused the login: check the user name and password.");
    } else {
        sentence = tr("The server refused a step of the upload: ask the server's administrator "
                      "what its answer in the details below means.");
    }

    // Reasons are matched by their finished sentence, so the same code in two different folders
    // makes two Reasons.
    auto reason = std::find_if(m_reasons.begin(), m_reasons.end(),
                               [&](const Reason& known) { return known.sentence == sentence; });
    if (reason == m_reasons.end())
        reason = m_reasons.insert(m_reasons.end(), Reason{sentence, {}, {}});
    // The last path segment is the file name. A report without a server path, or whose procedure
    // is neither FTPPut nor FTPDelete, adds only its sentence.
    const QString name = report.serverPath.section(u'/', -1);
    if (!name.isEmpty() && sending)
        reason->notSent.append(name);
    else if (!name.isEmpty() && removing)
        reason->notDeleted.append(name);
}

QString UploadFailures::reasons() const {
    // A long list would push the window's buttons off the screen: the details name them all.
    const auto names = [](const QStringList& all) {
        if (all.size() <= kNamesShown)
            return all.join(QStringLiteral(", "));
        // first(kNamesShown) needs at least ten entries, and the size check above guarantees them.
        return tr("%1 and %2 more")
            .arg(all.first(kNamesShown).join(QStringLiteral(", ")))
            .arg(all.size() - kNamesShown);
    };
    QStringList paragraphs;
    for (const Reason& reason : m_reasons) {
        QString paragraph = reason.sentence;
        if (!reason.notSent.isEmpty())
            paragraph += u'\n' + tr("Not sent: %1").arg(names(reason.notSent));
        if (!reason.notDeleted.isEmpty())
            paragraph += u'\n' + tr("Not deleted: %1").arg(names(reason.notDeleted));
        paragraphs.append(paragraph);
    }
    // Paragraphs are separated by a blank line. For example, one reason with two unsent files
    // gives "sentence\nNot sent: a.htm, b.htm".
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString UploadFailures::details() const {
    // Each English field name is paired with its translation. A line that starts with one gets the
    // translated name in its place, and the value is kept unchanged.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("Error Msg: "), tr("Error Msg: ")},
        {QStringLiteral("Procedure: "), tr("Procedure: ")},
        {QStringLiteral("Error Source: "), tr("Error Source: ")},
        {QStringLiteral("Description: "), tr("Description: ")}};
    QStringList shown;
    for (const QString& report : m_reports) {
        QStringList lines = report.split(QRegularExpression(QStringLiteral("\r?\n")));
        for (QString& line : lines) {
            for (const auto& [field, translated] : fields)
                if (line.startsWith(field))
                    line = translated + line.mid(field.size());
            // File lines are rebuilt from a translated template, so the word "to" is translated
            // too. A line without " to /" keeps its whole value as the file.
            if (!line.startsWith(kFileField))
                continue;
            const QString file = line.mid(kFileField.size());
            const qsizetype to = file.lastIndexOf(kFileTo);
            // mid(to + 4) keeps the server path's leading slash, so "a.htm to /www/a.htm" splits
            // into "a.htm" and "/www/a.htm".
            line = to < 0 ? tr("File: %1").arg(file)
                          : tr("File: %1 to %2").arg(file.left(to), file.mid(to + 4));
        }
        shown.append(lines.join(u'\n'));
    }
    return shown.join(QStringLiteral("\n\n"));
}

} // namespace kestrova
