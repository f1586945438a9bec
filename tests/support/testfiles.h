#pragma once

#include <ostream>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Readable failure messages for Qt's text types.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace kestrova::test {

// A fresh folder per test, with short helpers for the real files the tests write and read.
class TestFolder final {
public:
    TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const;
    QString write(const QString& relative, const QByteArray& bytes) const;
    QString makeFolder(const QString& relative) const;
    static QByteArray read(const QString& path);

private:
    QTemporaryDir m_dir;
};

// A real picture file's bytes (a 1 x 1 PNG), for where the program checks that a picture is one.
QByteArray TinyPng();

// The checkout's own folder, for tests that read shipped files (templates, samples).
QString sourceFolder();

} // namespace kestrova::test
