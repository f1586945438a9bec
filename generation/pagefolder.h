#pragma once

#include <QString>

namespace kestrova {

// The folder a page goes online with: only what lies inside it is uploaded. A path inside it by
// name can still lead elsewhere through a symbolic link on the way, so a path is held to the
// folder both as written and as the file system resolves it.
class PageFolder final {
public:
    explicit PageFolder(const QString& folder);

    // The folder's absolute path, as the page or list beside it names it.
    const QString& path() const { return m_path; }

    // Whether the absolute, clean `path` lies inside the folder by name.
    bool holdsByName(const QString& path) const;
    // Whether it lies inside by name and, for a path that exists, once every link on the way is
    // followed.
    bool holds(const QString& path) const;

private:
    QString m_path;
    QString m_real; // links followed; empty when the folder does not exist
};

} // namespace kestrova
