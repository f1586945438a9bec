#pragma once

#include "tests/support/ftpserver.h"
#include "tests/support/testfiles.h"

#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace kestrova::test {

// Local files to send and a real FTP server whose root the tests inspect.
struct UploadPlaces {
    TestFolder local;
    TestFolder serverRoot;

    // site/ holds two files and two subfolders; single.txt and last.txt lie beside it.
    void writeSite() const {
        local.write(QStringLiteral("site/a.htm"), "<p>a</p>");
        local.write(QStringLiteral("site/b.gif"), "GIF89a");
        local.write(QStringLiteral("site/img/c.gif"), "GIF89c");
        local.write(QStringLiteral("site/css/d.css"), "p{}");
        local.write(QStringLiteral("single.txt"), "single");
        local.write(QStringLiteral("last.txt"), "last");
    }

    // The test server on the server root, for the user "tester".
    std::unique_ptr<FtpTestServer>
    serveRoot(const QString& password,
              FtpTestServer::Security security = FtpTestServer::Security::Plain,
              FtpTestServer::Mode mode = FtpTestServer::Mode::Normal) const {
        return std::make_unique<FtpTestServer>(
            serverRoot.path(),
            FtpTestServer::Options{QStringLiteral("tester"), password, security, mode});
    }

    // Every file and folder under the server root, relative, folders ending in "/", sorted.
    QStringList serverTree(const QString& under = QString()) const {
        const QString top = serverRoot.file(under);
        QStringList found;
        QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            found.append(QDir(top).relativeFilePath(it.filePath()) +
                         (it.fileInfo().isDir() ? QStringLiteral("/") : QString()));
        }
        found.sort();
        return found;
    }
};

} // namespace kestrova::test
