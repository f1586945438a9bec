/*
 * PageFolder stores the folder as a clean absolute path and as a canonical one; holdsByName
 * compares a path with the first, and holds also compares its canonical form with the second.
 */
#include "generation/pagefolder.h"

#include <QDir>
#include <QFileInfo>

namespace kestrova {

namespace {

// Compares whole segments: "/site/a" is below "/site", "/siteb" is not.
bool isBelow(const QString& path, const QString& folder) {
    if (folder == u'/')
        return path.startsWith(u'/');
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

} // namespace

PageFolder::PageFolder(const QString& folder)
    : m_path(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      m_real(QFileInfo(m_path).canonicalFilePath()) {}

bool PageFolder::holdsByName(const QString& path) const {
    return isBelow(path, m_path);
}

bool PageFolder::holds(const QString& path) const {
    if (!holdsByName(path))
        return false;
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() || isBelow(real, m_real);
}

} // namespace kestrova
