#pragma once

#include "tests/support/ftpserver.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace kestrova::test {

// Every file under `folder` with its bytes, for comparing trees byte for byte.
inline QMap<QString, QByteArray> TreeContents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()), TestFolder::read(it.filePath()));
    }
    return files;
}

// Writes new bytes into a file and gives it back its time stamp.
inline void Rewrite(const QString& path, const QByteArray& bytes) {
    const QDateTime stamp = QFileInfo(path).lastModified();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
}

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
