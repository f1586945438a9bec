// What a WebDAV address names, and what the listing of a folder makes of a server's multistatus
// answer: the entries directly in the folder, with the stamps that prove them unchanged.
#include "upload/davmultistatus.h"

#include "upload/ftplisting.h"
#include "upload/webdavconnection.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(WebDavAddress, FileManagerAndNextcloudFormsAreRead) {
    struct Case {
        const char* typed;
        std::optional<WebDavAddress> read;
    };
    const Case cases[] = {
        {"davs://cloud.example.com/remote.php/dav/files/me/",
         WebDavAddress{"cloud.example.com", "/remote.php/dav/files/me", true}},
        {" https://cloud.example.com:8443/remote.php/dav/files/John%20Doe ",
         WebDavAddress{"cloud.example.com:8443", "/remote.php/dav/files/John Doe", true}},
        {"webdavs://[::1]//a//b", WebDavAddress{"[::1]", "/a/b", true}},
        {"dav://host", WebDavAddress{"host", "", false}},
        {"WebDAV://host/x", WebDavAddress{"host", "/x", false}},
        {"http://host/x/", WebDavAddress{"host", "/x", false}},
        {"sftp://host/x", std::nullopt},
        {"ftp.example.com", std::nullopt},
    };
    for (const Case& test : cases) {
        const std::optional<WebDavAddress> read = WebDavAddressOf(QString::fromUtf8(test.typed));
        ASSERT_EQ(read.has_value(), test.read.has_value()) << test.typed;
        if (!read)
            continue;
        EXPECT_EQ(read->host, test.read->host) << test.typed;
        EXPECT_EQ(read->folder, test.read->folder) << test.typed;
        EXPECT_EQ(read->secure, test.read->secure) << test.typed;
    }
}

// Hrefs as full URLs and as paths, encoded names, a property the server could not give, a folder,
// an entry deeper down and one of another folder, as servers answer.
const QByteArray kAnswer = R"(<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:">
 <d:response><d:href>https://cloud.example.com/dav/www/</d:href>
  <d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/www/a%20b.htm</d:href>
  <d:propstat><d:prop><d:resourcetype/><d:getcontentlength>1234</d:getcontentlength>
   <d:getlastmodified>Thu, 17 Dec 2026 00:56:21 GMT</d:getlastmodified>
   <d:getetag>W/"8-662c; x"</d:getetag></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getcontentlength>99</d:getcontentlength></d:prop>
   <d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/www/img/</d:href>
  <d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/www/img/deep.png</d:href>
  <d:propstat><d:prop><d:getcontentlength>5</d:getcontentlength></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/elsewhere.htm</d:href>
  <d:propstat><d:prop><d:getcontentlength>5</d:getcontentlength></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/www/..%2Fescape.htm</d:href>
  <d:propstat><d:prop><d:getcontentlength>5</d:getcontentlength></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/dav/www/sizeless.htm</d:href>
  <d:propstat><d:prop><d:resourcetype/></d:prop>
   <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
</d:multistatus>)";

TEST(DavMultistatus, OnlyTheFoldersOwnEntriesAreListed) {
    const std::optional<QList<DavResource>> resources = ReadMultistatus(kAnswer);
    ASSERT_TRUE(resources);
    const FolderListing listing = ReadFolderListing(ListingLines(*resources, "/dav/www"));
    // Stamped to the second in UTC; the tag as the server will give it once it calls it strong.
    EXPECT_EQ(listing.files,
              (QHash<QString, ListedFile>{
                  {"a b.htm", {1234, "20261217005621-%228-662c%3B%20x%22", false}}}));
    EXPECT_EQ(listing.folders, QSet<QString>{"img"});
    // A file of no known size is there all the same, never taken for missing nor removed.
    EXPECT_EQ(listing.links, QSet<QString>{"sizeless.htm"});
}

TEST(DavMultistatus, AnAnswerThatIsNoMultistatusIsRefused) {
    EXPECT_FALSE(ReadMultistatus("<html><body>It works!</body></html>"));
    EXPECT_FALSE(ReadMultistatus("<d:multistatus xmlns:d=\"DAV:\"><d:response>"));
    EXPECT_FALSE(ReadMultistatus(""));
}

} // namespace
} // namespace kestrova
