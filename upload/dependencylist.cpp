/*
 * Reads a page's dependency list as UTF-8 text and returns, in list order, each line that names an
 * existing file, skipping "::" comment lines.
 */
#include "upload/dependencylist.h"

#include "storage/inistore.h"

#include <QFileInfo>

namespace kestrova {

std::optional<QStringList> ReadDependencyList(const QString& listPath) {
    if (!QFileInfo(listPath).isFile())
        return std::nullopt;
    QStringList files;
    const QString text = QString::fromUtf8(ReadTextFile(listPath));
    for (QString line : text.split(u'\n')) {
        // Lists saved with CRLF endings would otherwise keep a trailing '\r', and no file would
        // match the name.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An empty line fails isFile, so it is skipped as well.
        if (line.startsWith(QStringLiteral("::")) || !QFileInfo(line).isFile())
            continue;
        files.append(line);
    }
    return files;
}

} // namespace kestrova
