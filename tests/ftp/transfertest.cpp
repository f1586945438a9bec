#include "tests/support/ftpserver.h"
#include "tests/support/testfiles.h"
#include "upload/curlsupport.h"
#include "upload/ftpconnection.h"
#include "upload/publishrecord.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <memory>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <thread>

namespace kestrova::test {
namespace {

using Mode = FtpTestServer::Mode;

const QString kPassword = QStringLiteral("transfer-Pa55");

QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(static_cast<quint32>(size));
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A test server in `mode` on `remote`, and a connection to it that works in absolute paths.
struct ServerAndConnection {
    ServerAndConnection(Mode mode, const TestFolder& remote)
        : server(remote.path(), FtpTestServer::Options{.password = kPassword, .mode = mode}) {
        FtpConnection::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.user = QStringLiteral("tester");
        settings.password = kPassword;
        settings.port = server.port();
        connection = std::make_unique<FtpConnection>(settings);
        connection->useAbsolutePathsOnly();
        connection->setStopSwitch(&stop);
    }

    FtpTestServer server;
    StopSwitch stop;
    std::unique_ptr<FtpConnection> connection;
};

// A server that lists a folder without end, over a data connection or over the control
// connection: the listing ends with a clear report, and the connection goes on working.
TEST(ListingBound, AListingWithoutEndIsCutWithAReportNamingTheFolder) {
    for (const Mode mode : {Mode::EndlessListing, Mode::EndlessStat}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TestFolder remote;
        TestFolder local;
        remote.write(QStringLiteral("www/index.htm"), "live");
        ServerAndConnection link(mode, remote);
        QByteArray listing;
        const FtpOutcome listed = link.connection->listFolder(QStringLiteral("/www"), listing);
        EXPECT_FALSE(listed.succeeded());
        EXPECT_TRUE(listed.info.contains(QStringLiteral("listing of the folder /www goes on "
                                                        "past 64 MiB")))
            << listed.info.toStdString();
        EXPECT_LE(listing.size(), kMostListingBytes);

        const QString page = local.write(QStringLiteral("page.htm"), "<html>");
        EXPECT_TRUE(
            link.connection->store(page, QStringLiteral("/www/page.htm"), {}, true).succeeded())
            << link.connection->lastReply().toStdString();
        EXPECT_EQ(TestFolder::read(remote.file(QStringLiteral("www/page.htm"))), "<html>");
    }
}

// The test server refuses the first N STORs of a file named "CODE-N-...", with the reply CODE.
struct RefusalCase {
    const char* name;
    bool arrives;
    const char* report; // part of the failure's text
};

// A passing refusal is tried again, up to three times; a lasting one fails the file at once.
TEST(StoreRetry, APassingRefusalIsTriedAgainALastingOneIsNot) {
    TestFolder remote;
    TestFolder local;
    ServerAndConnection link(Mode::PassingRefusal, remote);
    const RefusalCase cases[] = {
        {"421-1-page.htm", true, ""},
        {"425-1-page.htm", true, ""},
        {"426-1-page.htm", true, ""}, // refused after the bytes went: all of them go again
        {"450-1-page.htm", true, ""},
        {"451-3-page.htm", true, ""},
        {"425-4-page.htm", false, "425 Can't open data connection."},
        {"550-1-page.htm", false, "550 Refused."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray content = RandomBytes(700 * 1024);
        const QString path = local.write(QString::fromLatin1(c.name), content);
        const FtpOutcome stored =
            link.connection->store(path, u'/' + QString::fromLatin1(c.name), {}, true);
        EXPECT_EQ(stored.succeeded(), c.arrives) << stored.info.toStdString();
        if (c.arrives)
            EXPECT_EQ(TestFolder::read(remote.file(QString::fromLatin1(c.name))), content);
        else
            EXPECT_TRUE(stored.info.contains(QLatin1String(c.report))) << stored.info.toStdString();
    }
    EXPECT_FALSE(QFile::exists(remote.file(QStringLiteral("550-1-page.htm"))));
}

// A stop during the wait before another try ends the wait at once (the waits come to 3.5 s).
TEST(StoreRetry, AStopEndsTheWaitForTheNextTry) {
    TestFolder remote;
    TestFolder local;
    ServerAndConnection link(Mode::PassingRefusal, remote);
    const QString path = local.write(QStringLiteral("425-4-page.htm"), "<html>");
    QElapsedTimer clock;
    clock.start();
    std::thread stopper([&link] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // in the second wait
        link.stop.pull();
    });
    const FtpOutcome stored =
        link.connection->store(path, QStringLiteral("/425-4-page.htm"), {}, true);
    stopper.join();
    EXPECT_TRUE(stored.stopped()) << stored.info.toStdString();
    EXPECT_LT(clock.elapsed(), 1400); // the second wait alone would end at 1.5 s
}

// Sha256OfFile against Qt's own SHA-256, across the edges of its reads.
TEST(Sha256, OfAFileIsTheStandardHash) {
    TestFolder local;
    for (const qsizetype size : {0, 1, 1024 * 1024, 3 * 1024 * 1024 + 17}) {
        const QByteArray content = RandomBytes(size);
        const QString path = local.write(QStringLiteral("file-%1").arg(size), content);
        EXPECT_EQ(Sha256OfFile(path).toHex(),
                  QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())
            << size;
    }
    EXPECT_TRUE(Sha256OfFile(local.file(QStringLiteral("missing"))).isEmpty());
}

// A transfer hashes the bytes it reads for sending; a second send of the same file after a cut
// transfer starts the hash afresh.
TEST(Sha256, OfTheBytesSentIsTheFilesHash) {
    TestFolder remote;
    TestFolder local;
    const FtpTestServer server(
        remote.path(), FtpTestServer::Options{.password = kPassword, .mode = Mode::PassingRefusal});
    const QString name = QStringLiteral("426-1-big.bin");
    const QString path = local.write(name, RandomBytes(5 * 1024 * 1024 + 3));
    QFile file(path);
    TransferEnds ends;
    const std::function<void(qint64, qint64)> noProgress;
    ASSERT_TRUE(ends.sendFrom(file, noProgress).succeeded());
    EXPECT_TRUE(ends.sentSha256().isEmpty()); // not asked for
    ends.hashWhatIsSent();

    ASSERT_TRUE(CurlReady());
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    const QByteArray url =
        "ftp://127.0.0.1:" + QByteArray::number(server.port()) + '/' + name.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_USERNAME, "tester");
    curl_easy_setopt(easy, CURLOPT_PASSWORD, kPassword.toUtf8().constData());
    ends.attachTo(easy);
    const auto never = [] { return false; };
    // The server takes every byte, then answers that the transfer was cut.
    EXPECT_NE(RunUntilDone(multi, easy, never).code, CURLE_OK);
    EXPECT_EQ(ends.bytesRead, file.size());
    ASSERT_TRUE(ends.rewind());
    EXPECT_EQ(RunUntilDone(multi, easy, never).code, CURLE_OK);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(easy);

    EXPECT_EQ(ends.bytesRead, file.size());
    EXPECT_EQ(TestFolder::read(remote.file(name)), TestFolder::read(path));
    EXPECT_EQ(ends.sentSha256().toHex(), Sha256OfFile(path).toHex());
}

} // namespace
} // namespace kestrova::test
