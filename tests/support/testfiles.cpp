/*
 * Gives each test a temporary folder with helpers that build paths in it, write files along with
 * their parent folders, and read files back. It also supplies fixed PNG bytes and the checkout's
 * location.
 */
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrova::test {

TestFolder::TestFolder() {
    // The object stays usable; only the test is marked failed.
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

QString TestFolder::file(const QString& relative) const {
    return m_dir.filePath(relative);
}

QString TestFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << target.toStdString();
    return target;
}

QString TestFolder::makeFolder(const QString& relative) const {
    const QString target = file(relative);
    QDir().mkpath(target);
    return target;
}

// An unreadable file gives an empty array, the same as an empty file does.
QByteArray TestFolder::read(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

QByteArray TinyPng() {
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
                                  "YPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

QString sourceFolder() {
    // The environment variable, when set, overrides the path compiled in as KESTROVA_CHECKOUT.
    return qEnvironmentVariable("KESTROVA_SOURCE_DIR", QStringLiteral(KESTROVA_CHECKOUT));
}

} // namespace kestrova::test
