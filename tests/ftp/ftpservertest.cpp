/*
 * Checks FtpTestServer on its own: a plain server runs on a nonzero port, offers no certificate
 * authority file and stops at once on stop(), and each TLS mode hands out a certificate authority
 * file that exists on disk.
 */
#include "tests/support/ftpserver.h"

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace kestrova::test {
namespace {

TEST(FtpTestServer, StartsOnAPortAndStopsAtOnce) {
    TestFolder root;
    FtpTestServer server(root.path());
    ASSERT_TRUE(server.isRunning());
    EXPECT_GT(server.port(), 0);
    // An empty path marks the plain server, which uses no certificate.
    EXPECT_TRUE(server.certificateAuthorityFile().isEmpty());
    server.stop();
    EXPECT_FALSE(server.isRunning());
}

TEST(FtpTestServer, TlsModesHandOutTheirCertificateAuthority) {
    for (const auto security :
         {FtpTestServer::Security::ExplicitTls, FtpTestServer::Security::ImplicitTls}) {
        TestFolder root;
        FtpTestServer server(root.path(), {.security = security});
        ASSERT_TRUE(server.isRunning());
        EXPECT_TRUE(QFileInfo(server.certificateAuthorityFile()).isFile());
    }
}

} // namespace
} // namespace kestrova::test
