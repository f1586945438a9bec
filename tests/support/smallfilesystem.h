#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kestrova::test {

// A real, small file system (tmpfs) mounted on a fresh folder for the life of the object, which
// a test fills to the last byte to see what the program does on a full disk. Mounting needs the
// right to mount (root, as in CI); where it is missing, mounted() is false and reason() says why.
class SmallFileSystem final {
public:
    SmallFileSystem();
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    // Takes every free byte with a filler file.
    void fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

// Lowers the largest file this process may write to `bytes` while it lives; a longer write fails
// as a full disk does ("File too large"), on any file system and without special rights.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long m_saved = 0;
};

} // namespace kestrova::test
