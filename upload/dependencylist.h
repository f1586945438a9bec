#pragma once

#include <optional>
#include <QStringList>

namespace kestrova {

// The files a page's dependency list names: every line that is neither a "::" comment nor empty
// and that names an existing file, in list order, as full paths. Nothing when no file exists at
// `listPath`, so that a caller can keep the queue it has.
std::optional<QStringList> ReadDependencyList(const QString& listPath);

} // namespace kestrova
