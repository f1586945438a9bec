/*
 * Connects the program's FTP calls to one FtpConnection and turns each FtpOutcome into true or
 * false with a text report in sError. FTPInit must come first: it builds the settings through
 * connectionSettings and keeps the link in m_connection until the next FTPInit or the destructor.
 * Until then every command gets the notInitialised outcome. The server's current folder, set by a
 * CWD in FTPChangeRemoteFolder or FTPGetAll, carries over to later calls that use relative paths.
 * FTPPutAll calls FTPPut for each matching local file. FTPGetAll lists names and then calls FTPGet
 * for each match through fGetFileList.
 */
#include "upload/ftp.h"

#include "upload/ftpconnection.h"
#include "upload/ftplisting.h"

#include <QCoreApplication>
#include <QDir>

namespace kestrova {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoFilesFound = QStringLiteral("No files found.");

} // namespace

// The report that every failing method leaves in sError. A failure on our side (a local file, a
// name) carries a description; the server's and the network's failures are the message itself.
QString ErrorReport(const QString& message, const QString& procedure, const QString& description) {
    // For example, message "X" with procedure "FTPPut" gives "Error Msg: X", "Procedure: FTPPut",
    // an empty line and "Error Source: FTP Class", joined by CRLF.
    QString report = QStringLiteral("Error Msg: ") + message + kCrLf +
                     QStringLiteral("Procedure: ") + procedure + kCrLf + kCrLf +
                     QStringLiteral("Error Source: FTP Class");
    if (!description.isEmpty())
        report += kCrLf + QStringLiteral("Description: ") + description;
    return report;
}

QString FailureReport(const FtpOutcome& outcome, const QString& fixedText,
                      const QString& procedure) {
    // A local failure's info explains our own fault, so it becomes the description under the fixed
    // text. Empty info also falls back to the fixed text, which then has no description line.
    if (outcome.localFailure || outcome.info.isEmpty())
        return ErrorReport(fixedText, procedure, outcome.info);
    return ErrorReport(outcome.info, procedure);
}

namespace {

// The local folder as the caller gives it normally ends with a separator; one is added if not.
QString LocalPath(const QString& folder, const QString& fileName) {
    // For example, "/site" and "a.htm" give "/site/a.htm". An empty folder gives the bare file
    // name, which is relative to the process's working folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

// A listed name that would lead out of the local folder is no file of this folder.
bool IsPlainFileName(const QString& name) {
    // "../x" and "sub/x" are refused, while "..x" passes because it names no parent.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

struct ParsedAddress {
    QString host;
    FtpConnection::Security security = FtpConnection::Security::Plain;
};

ParsedAddress ParseAddress(const QString& sUrl) {
    ParsedAddress address{sUrl.trimmed()};
    const struct {
        QLatin1String prefix;
        FtpConnection::Security security;
    } schemes[] = {{QLatin1String("ftpes://"), FtpConnection::Security::ExplicitTls},
                   {QLatin1String("ftps://"), FtpConnection::Security::ImplicitTls},
                   {QLatin1String("ftp://"), FtpConnection::Security::Plain}};
    for (const auto& scheme : schemes) {
        if (address.host.startsWith(scheme.prefix, Qt::CaseInsensitive)) {
            address.host = address.host.mid(scheme.prefix.size());
            address.security = scheme.security;
            break;
        }
    }
    // Only one trailing slash is removed.
    if (address.host.endsWith(QLatin1Char('/')))
        address.host.chop(1);
    return address;
}

} // namespace

// Holds the link for the lifetime of one successful FTPInit.
struct FTP::Connection {
    explicit Connection(FtpConnection::Settings settings) : link(std::move(settings)) {}
    FtpConnection link;
};

FTP::FTP(StatusSink status) : m_status(std::move(status)) {}

FTP::~FTP() = default;

void FTP::setCertificateAuthorityFile(const QString& path) {
    // Kept so that a later FTPInit passes the file on into the new settings.
    m_certificateAuthorityFile = path;
    if (m_connection)
        m_connection->link.setCertificateAuthorityFile(path);
}

void FTP::setProgressSink(ProgressSink progress) {
    m_progress = std::move(progress);
}

void FTP::showStatus(const QString& line) const {
    if (m_status)
        m_status(line);
}

std::optional<FtpConnection::Settings>
FTP::connectionSettings(const QString& sUrl, const QString& sUserName, const QString& sPassword,
                        qint16 iTimeOut, int iRemotePort, const QString& sProxy, QString& sError) {
    // Sets sError and yields an empty optional, so each check can return it directly.
    const auto refuse = [&sError](const QString& description) {
        sError = ErrorReport(
            QCoreApplication::translate("kestrova::Upload", "Error initializing FTP connection."),
            QStringLiteral("FTPInitError"), description);
        return std::nullopt;
    };
    // 0 passes and stands for the standard port.
    if (iRemotePort < 0 || iRemotePort > 65535)
        return refuse(QCoreApplication::translate(
            "kestrova::Upload", "The port must be a number from 1 to 65535, or 0 for the "
                                "standard port."));
    for (const auto& [text, what] :
         {std::pair{&sUserName, QCoreApplication::translate("kestrova::Upload", "user name")},
          std::pair{&sPassword, QStringLiteral("password")}}) {
        // CR, LF and NUL are all refused, in the user name and in the password alike.
        if (text->contains(u'\r') || text->contains(u'\n') || text->contains(QChar(0)))
            return refuse(
                QCoreApplication::translate("kestrova::Upload",
                                            "The %1 holds a line break, which no FTP server takes. "
                                            "Type it again without one.")
                    .arg(what));
    }
    const ParsedAddress address = ParseAddress(sUrl);
    FtpConnection::Settings settings;
    settings.host = address.host;
    settings.security = address.security;
    settings.user = sUserName;
    settings.password = sPassword;
    // A zero or negative iTimeOut becomes 300 seconds. For example, iTimeOut 20 gives a timeout of
    // 20 and greeting min(30, 20) = 20, while iTimeOut 0 gives 300 and 30.
    settings.timeoutSeconds = iTimeOut > 0 ? iTimeOut : 300;
    settings.greetingSeconds = std::min<int>(kGreetingSeconds, settings.timeoutSeconds);
    settings.port = iRemotePort;
    settings.proxy = sProxy;
    // A temporary link is built only to ask whether these settings are usable. It is discarded,
    // and the caller builds its own from the returned settings.
    if (!FtpConnection(settings).isUsable())
        return refuse(QStringLiteral("\"%1\" is not a server name. Enter a name such as "
                                     "ftp.example.com, or begin it with ftpes://, ftps:// or "
                                     "sftp:// for a secure connection.")
                          .arg(sUrl));
    return settings;
}

bool FTP::FTPInit(const QString& sUrl, const QString& sUserName, const QString& sPassword,
                  qint16 iTimeOut, int iRemotePort, const QString& sProxy, QString& sError) {
    // The old link goes first, so a failed FTPInit leaves none and later calls report that no
    // server is set up.
    m_connection.reset();
    std::optional<FtpConnection::Settings> settings =
        connectionSettings(sUrl, sUserName, sPassword, iTimeOut, iRemotePort, sProxy, sError);
    if (!settings)
        return false;
    // connectionSettings is static and cannot see the file set on this object, so it is added
    // here.
    settings->certificateAuthorityFile = m_certificateAuthorityFile;
    m_connection = std::make_unique<Connection>(std::move(*settings));
    return true;
}

FtpOutcome FTP::notInitialised() {
    // Marked as a local failure, so FailureReport shows the fixed text with this sentence as the
    // description.
    return {
        -1,
        QCoreApplication::translate("kestrova::Upload", "No server is set up for this connection."),
        true};
}

bool FTP::FTPChangeRemoteFolder(const QString& sFTPFolder, QString& sError) {
    showStatus(QCoreApplication::translate("kestrova::Upload", "Changing remote directory to ") +
               sFTPFolder);
    // An empty folder keeps the current one: there is nothing to change to.
    if (sFTPFolder.isEmpty() && m_connection)
        return true;
    const FtpOutcome outcome =
        m_connection ? m_connection->link.command("CWD " + sFTPFolder.toUtf8()) : notInitialised();
    if (outcome.succeeded())
        return true;
    sError = FailureReport(
        outcome, QCoreApplication::translate("kestrova::Upload", "Error during FTP CD operation."),
        QStringLiteral("FTPChangeRemoteFolder"));
    return false;
}

bool FTP::FTPCreateRemoteFolder(const QString& sFTPFolder, QString& sError) {
    showStatus(QStringLiteral("Creating Remote Folder ") + sFTPFolder);
    const FtpOutcome outcome =
        m_connection ? m_connection->link.command("MKD " + sFTPFolder.toUtf8()) : notInitialised();
    // A refusal (a folder that exists already, above all) is no error here.
    if (outcome.succeeded() || outcome.code == kServerErrorReply)
        return true;
    sError = FailureReport(
        outcome, QCoreApplication::translate("kestrova::Upload", "Error during FTP MKD operation."),
        QStringLiteral("FTPCreateRemoteFolder"));
    return false;
}

bool FTP::FTPPut(const QString& sLocalFolder, const QString& sFileName, const QString& sFTPFolder,
                 QString& sError) {
    const QString localPath = LocalPath(sLocalFolder, sFileName);
    showStatus(QStringLiteral("Uploading File : ") + kCrLf + QDir::toNativeSeparators(localPath));
    // An empty remote folder gives "./name", which is relative to the server's current folder. For
    // example, "www" and "a.htm" give "www/a.htm".
    const QString remotePath =
        (sFTPFolder.isEmpty() ? QStringLiteral(".") : sFTPFolder) + QLatin1Char('/') + sFileName;
    const FtpOutcome outcome = m_connection
                                   ? m_connection->link.store(localPath, remotePath, m_progress)
                                   : notInitialised();
    if (outcome.succeeded())
        return true;
    sError = FailureReport(
        outcome, QCoreApplication::translate("kestrova::Upload", "Error during FTP Put operation."),
        QStringLiteral("FTPPut"));
    return false;
}

bool FTP::FTPPutAll(const QString& sLocalFolder, const QString& sFileNameString,
                    const QString& sFTPFolder, QString& sError) {
    const QDir folder(sLocalFolder);
    if (sLocalFolder.isEmpty() || !folder.exists()) {
        sError = ErrorReport(
            QCoreApplication::translate("kestrova::Upload", "Error during FTP Put operation."),
            QStringLiteral("FTPPutAll"),
            QCoreApplication::translate("kestrova::Upload", "The folder %1 does not exist.")
                .arg(QDir::toNativeSeparators(sLocalFolder)));
        return false;
    }
    bool sentAny = false;
    // Regular and hidden files are taken, sorted by name. An empty sFileNameString is contained in
    // every name, so it matches all of them.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (!name.contains(sFileNameString, Qt::CaseInsensitive))
            continue;
        // sError is left as FTPPut wrote it, and files sent before the failure stay on the server.
        if (!FTPPut(sLocalFolder, name, sFTPFolder, sError))
            return false;
        sentAny = true;
    }
    if (!sentAny) {
        sError = kNoFilesFound;
        return false;
    }
    return true;
}

bool FTP::FTPGet(const QString& sLocalFolder, const QString& sFileName, const QString& sFTPFolder,
                 QString& sError, bool bSpecifyFolder) {
    const QString localPath = LocalPath(sLocalFolder, sFileName);
    // Without the folder, the name is looked up in the server's current folder, which FTPGetAll
    // has just set.
    const QString remotePath =
        bSpecifyFolder ? sFTPFolder + QLatin1Char('/') + sFileName : sFileName;
    const FtpOutcome outcome =
        m_connection ? m_connection->link.retrieve(remotePath, localPath) : notInitialised();
    if (outcome.succeeded())
        return true;
    sError = FailureReport(
        outcome, QCoreApplication::translate("kestrova::Upload", "Error during FTP Get operation."),
        QStringLiteral("FTPGet"));
    return false;
}

bool FTP::FTPGetAll(const QString& sLocalFolder, const QString& sFileNameString,
                    const QString& sFTPFolder, QString& sError) {
    // The block is also entered when there is no link, so notInitialised is reported. This
    // guarantees that m_connection is set below. An empty folder on a live link keeps the current
    // folder.
    if (!sFTPFolder.isEmpty() || !m_connection) {
        const FtpOutcome outcome = m_connection
                                       ? m_connection->link.command("CWD " + sFTPFolder.toUtf8())
                                       : notInitialised();
        if (!outcome.succeeded()) {
            sError = FailureReport(
                outcome,
                QCoreApplication::translate("kestrova::Upload", "Error during FTP Get operation."),
                QStringLiteral("FTPGetAll"));
            return false;
        }
    }
    QByteArray listing;
    // Only the listing's content is looked at: an empty listing, for whatever reason, reports "No
    // files found.".
    m_connection->link.listNames(listing);
    if (listing.isEmpty()) {
        sError = kNoFilesFound;
        return false;
    }
    // The pattern is upper-cased once, so the match against the upper-cased names ignores case.
    // For example, "htm" matches "index.html" as "INDEX.HTML".
    return fGetFileList(sLocalFolder, sFileNameString.toUpper(), listing, sFTPFolder, sError);
}

bool FTP::fGetFileList(const QString& sLocalFolder, const QString& sPattern,
                       const QByteArray& listing, const QString& sFTPFolder, QString& sError) {
    // Files are requested and kept under upper-case names.
    for (const QString& listed : FileNamesOfListing(listing)) {
        const QString name = listed.toUpper();
        // IsPlainFileName keeps each local target inside sLocalFolder.
        if (!IsPlainFileName(name) || !name.contains(sPattern))
            continue;
        // false: the CWD in FTPGetAll has already made sFTPFolder current, so prefixing it again
        // would point below it.
        if (!FTPGet(sLocalFolder, name, sFTPFolder, sError, false))
            return false;
    }
    return true;
}

void FTP::FTPClose() {
    // Only the server session ends. The link object stays until the next FTPInit or the
    // destructor, and sError is not touched.
    if (m_connection)
        m_connection->link.quit();
}

} // namespace kestrova
