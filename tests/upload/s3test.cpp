// Publishing to an object storage bucket with kestrova-cli, against a real S3 server that checks
// every request's signature: what arrives (bytes, content type, caching), the refusals a user
// meets, changed files told by their ETag, removal limited to what the local tree mirrors, and
// listings longer than one page. The safety under stops runs in safepublishtest.cpp.
#include "tests/support/s3server.h"
#include "tests/upload/clirun.h"
#include "upload/s3connection.h"
#include "upload/s3listing.h"

#include <gtest/gtest.h>
#include <QProcessEnvironment>

namespace kestrova {
namespace {

using test::CliRun;
using test::S3TestServer;
using test::TestFolder;

class S3Upload : public testing::Test {
protected:
    void SetUp() override {
        if (!S3TestServer::isInstalled())
            GTEST_SKIP() << "the S3 test server is not installed: run scripts/install-deps";
        server = std::make_unique<S3TestServer>();
        ASSERT_TRUE(server->isRunning());
    }

    CliRun send(const QStringList& options = {}, const QString& address = "s3://site/www",
                const QString& secret = S3TestServer::kSecretKey) const {
        return test::RunCli(QStringList{"upload", "--server", address, "--endpoint",
                                        server->endpoint(), "--user", S3TestServer::kAccessKey} +
                                options + QStringList{"--", local.file("site")},
                            secret);
    }

    QMap<QString, QByteArray> published() const { return server->objects("site", "www/"); }

    TestFolder local;
    std::unique_ptr<S3TestServer> server;
};

TEST_F(S3Upload, ATreeArrivesByteForByteWithItsTypeAndCaching) {
    const QMap<QString, QByteArray> site{
        {"index.html", "<!DOCTYPE html><p>Acme</p>"},
        {"style.css", "p{color:red}"},
        {"img/shot.png", test::TinyPng()},
        // Keys as request signatures must encode them.
        {"odd dir/Déjà vu +1 %20 ~(x).txt", "odd"},
    };
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        local.write("site/" + it.key(), it.value());
    const CliRun run = send();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(published(), site);
    const struct {
        const char* key;
        const char* type;
        const char* caching;
    } headers[] = {
        {"www/index.html", "text/html; charset=utf-8", "no-cache"},
        {"www/style.css", "text/css", "max-age=86400"},
        {"www/img/shot.png", "image/png", "max-age=86400"},
    };
    for (const auto& expected : headers) {
        SCOPED_TRACE(expected.key);
        EXPECT_EQ(server->header("site", expected.key, "content-type"), expected.type);
        EXPECT_EQ(server->header("site", expected.key, "cache-control"), expected.caching);
    }
}

// The key, secret, endpoint and region that the storage's own tools read from the environment.
TEST_F(S3Upload, TakesTheStandardVariablesOfTheStoragesTools) {
    local.write("site/index.html", "<p>env</p>");
    QProcessEnvironment environment;
    environment.insert("AWS_ACCESS_KEY_ID", S3TestServer::kAccessKey);
    environment.insert("AWS_SECRET_ACCESS_KEY", S3TestServer::kSecretKey);
    environment.insert("AWS_ENDPOINT_URL", server->endpoint());
    environment.insert("AWS_REGION", "eu-central-1");
    const CliRun run =
        test::RunCli({"upload", "--server", "s3://site/www", "--", local.file("site")},
                     std::nullopt, environment);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(published().value("index.html"), "<p>env</p>");
}

TEST_F(S3Upload, RefusalsSayWhatToCheckAndNothingIsSent) {
    local.write("site/index.html", "<p>x</p>");
    const struct {
        const char* name;
        const char* address;
        const char* secret;
        const char* says;
    } cases[] = {
        {"wrong secret", "s3://site/www", "not-the-secret", "SignatureDoesNotMatch"},
        {"missing bucket", "s3://nobucket/www", S3TestServer::kSecretKey, "NoSuchBucket"},
        {"bucket name refused", "s3://Bad_Bucket/www", S3TestServer::kSecretKey,
         "3 to 63 lower-case letters"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const CliRun run = send({}, refused.address, refused.secret);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(refused.says)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("send ")) << run.out.toStdString();
        EXPECT_TRUE(published().isEmpty());
    }
}

// Objects that another tool put there: only files whose MD5 differs from the object's ETag go,
// with no record of an earlier upload.
TEST_F(S3Upload, ChangedOnlySendsExactlyTheFilesWhoseContentDiffers) {
    const QMap<QString, QByteArray> live{
        {"index.html", "<p>version 1</p>"}, {"same.css", "p{}"}, {"img/a.png", "aaaa"}};
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        server->put("site", "www/" + it.key(), it.value());
        local.write("site/" + it.key(), it.value());
    }
    local.write("site/index.html", "<p>version 2</p>"); // the same size, other bytes
    local.write("site/img/new.png", "new");
    const CliRun run = send({"--changed-only"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(test::PlanLines(run.out), QStringList({"send img/new.png", "send index.html"}));
    EXPECT_EQ(published().value("index.html"), "<p>version 2</p>");
    const CliRun again = send({"--changed-only"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(test::PlanLines(again.out), QStringList());
}

// Only keys under the prefix that the local tree mirrors go; a neighbour whose name merely
// begins the same ("www2/") and keys beside the prefix stay. The dry run changes nothing.
TEST_F(S3Upload, DeleteRemovesOnlyMirroredKeysAndItsDryRunShowsTheSame) {
    local.write("site/index.html", "<p>x</p>");
    local.write("site/img/a.png", "a");
    server->put("site", "www/gone.html", "gone");
    server->put("site", "www/img/gone.png", "gone");
    server->put("site", "www2/keep.html", "neighbour");
    server->put("site", "keep.txt", "beside");
    const QMap<QString, QByteArray> before = server->objects("site");
    const CliRun dry = send({"--delete", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(server->objects("site"), before);
    const QStringList expected{"delete gone.html", "delete img/gone.png", "send img/a.png",
                               "send index.html"};
    EXPECT_EQ(test::PlanLines(dry.out), expected);
    const CliRun done = send({"--delete"});
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_EQ(test::PlanLines(done.out), expected);
    EXPECT_EQ(server->objects("site").keys(),
              QStringList({"keep.txt", "www/img/a.png", "www/index.html", "www2/keep.html"}));
}

// A folder of more keys than one listing page holds is read to its end: every file is proven
// unchanged, and none of them is taken for gone.
TEST_F(S3Upload, ListingsOfMoreThanAThousandKeysAreReadWhole) {
    constexpr int kFiles = 1001;
    server->put("site", "www/index.html", "<p>x</p>");
    local.write("site/index.html", "<p>x</p>");
    for (int n = 0; n < kFiles; ++n) {
        const QString name = QStringLiteral("many/f%1.txt").arg(n, 4, 10, QChar(u'0'));
        server->put("site", "www/" + name, QByteArray::number(n));
        local.write("site/" + name, QByteArray::number(n));
    }
    const CliRun dry = send({"--changed-only", "--delete", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(
        QStringLiteral("send 0 files (0 bytes), delete 0 files, %1 files unchanged")
            .arg(kFiles + 1)))
        << dry.out.toStdString();
}

// A storage whose clock is two hours ahead refuses requests signed with this computer's: each
// connection goes on signing with the storage's time, and the tree arrives whole.
TEST(S3Clock, AStorageThatRefusesThisComputersClockIsAnsweredWithItsOwnTime) {
    if (!S3TestServer::isInstalled())
        GTEST_SKIP() << "the S3 test server is not installed: run scripts/install-deps";
    const S3TestServer server({"site"}, 2 * 60 * 60);
    ASSERT_TRUE(server.isRunning());
    TestFolder local;
    const QMap<QString, QByteArray> site{{"index.html", "<p>on time</p>"},
                                         {"odd dir/Déjà vu +1 %20.txt", "odd"}};
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        local.write("site/" + it.key(), it.value());
    const QStringList upload{"upload",          "--server", "s3://site/www",         "--endpoint",
                             server.endpoint(), "--user",   S3TestServer::kAccessKey};
    const CliRun run = test::RunCli(upload + QStringList{"--", local.file("site")},
                                    QString::fromLatin1(S3TestServer::kSecretKey));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(server.objects("site", "www/"), site);
    EXPECT_EQ(server.header("site", "www/index.html", "content-type"), "text/html; charset=utf-8");
    // Removal and the listings that prove files unchanged are signed the same way.
    local.write("site/index.html", "<p>later</p>");
    QFile::remove(local.file("site/odd dir/Déjà vu +1 %20.txt"));
    local.write("site/odd dir/kept.txt", "kept");
    const CliRun again =
        test::RunCli(upload + QStringList{"--changed-only", "--delete", "--", local.file("site")},
                     QString::fromLatin1(S3TestServer::kSecretKey));
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(
        server.objects("site", "www/"),
        (QMap<QString, QByteArray>{{"index.html", "<p>later</p>"}, {"odd dir/kept.txt", "kept"}}));
}

TEST(S3Address, BucketAndPrefixOfTheServerBox) {
    const struct {
        const char* address;
        std::optional<S3Place> place;
    } cases[] = {
        {"s3://site", S3Place{"site", ""}},
        {" S3://site/www/ ", S3Place{"site", "www/"}},
        {"s3://site//a/b", S3Place{"site", "a/b/"}},
        {"s3://my.site-1", S3Place{"my.site-1", ""}},
        // Names that could not be a bucket, and would end up in the storage's host name.
        {"s3://Site", S3Place{"", ""}},
        {"s3://evil.com#", S3Place{"", ""}},
        {"s3://ab", S3Place{"", ""}},
        {"sftp://site", std::nullopt},
        {"site", std::nullopt},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.address);
        const std::optional<S3Place> place = S3PlaceOf(one.address);
        ASSERT_EQ(place.has_value(), one.place.has_value());
        if (place) {
            EXPECT_EQ(place->bucket, one.place->bucket);
            EXPECT_EQ(place->prefix, one.place->prefix);
        }
    }
}

// What a listing page turns into: the entries directly in the folder, nothing that a key could
// smuggle in as another entry or a way out of the folder.
TEST(S3Listing, KeysBecomeEntriesOfTheirFolderOnly) {
    const QByteArray xml =
        "<?xml version=\"1.0\"?><ListBucketResult><IsTruncated>true</IsTruncated>"
        "<NextContinuationToken>a+b/c=</NextContinuationToken>"
        "<Contents><Key>www/index.html</Key><Size>12</Size>"
        "<LastModified>2026-12-16T09:51:02.000Z</LastModified>"
        "<ETag>&quot;5d41402abc4b2a76b9719d911017c592&quot;</ETag></Contents>"
        "<Contents><Key>www/part.bin</Key><Size>9</Size><ETag>\"abc-2\"</ETag></Contents>"
        "<Contents><Key>www/</Key><Size>0</Size></Contents>"
        "<Contents><Key>www/x\ntype=file;size=1; evil</Key><Size>1</Size></Contents>"
        "<Contents><Key>other/file</Key><Size>1</Size></Contents>"
        "<CommonPrefixes><Prefix>www/img/</Prefix></CommonPrefixes>"
        "<CommonPrefixes><Prefix>www/../</Prefix></CommonPrefixes>"
        "</ListBucketResult>";
    const std::optional<S3ListPage> page = ReadS3ListPage(xml);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->truncated);
    EXPECT_EQ(page->nextToken, "a+b/c=");
    QByteArray listing;
    AppendFolderLines(*page, "www/", listing);
    EXPECT_EQ(listing, "type=file;size=12;modify=20261216095102;"
                       "x.md5=5d41402abc4b2a76b9719d911017c592; index.html\r\n"
                       "type=file;size=9; part.bin\r\n"
                       "type=dir; img\r\n");
    EXPECT_FALSE(ReadS3ListPage("<Error><Code>NoSuchBucket</Code></Error>"));
}

TEST(S3Listing, QueriesAreSortedAndEncodedAsSignaturesTakeThem) {
    EXPECT_EQ(
        SignedQuery({{"prefix", "www/é +%~"},
                     {"list-type", "2"},
                     {"continuation-token", "a+b/c="},
                     {"delimiter", "/"}}),
        "continuation-token=a%2Bb%2Fc%3D&delimiter=%2F&list-type=2&prefix=www%2F%C3%A9%20%2B%25~");
    EXPECT_EQ(EncodedKeyPath("www/é +%~*.txt"), "www/%C3%A9%20%2B%25~%2A.txt");
}

} // namespace
} // namespace kestrova
