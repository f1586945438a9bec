#pragma once

#include <QString>

namespace kestrova {

// The SHA-256 of the file at `path` in lower-case hex; empty when no file can be read there.
// Generating a page records it, so that a later generation knows whether the page was edited.
QString PageDigest(const QString& path);

} // namespace kestrova
