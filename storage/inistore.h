#pragma once

#include "storage/result.h"

#include <QByteArray>
#include <QString>

namespace kestrova {

// One value of an INI file, read or written in one call that opens, scans and closes the file.
// The behaviour is IniDocument's; a write replaces the file atomically.
QString ReadIniValue(const QString& section, const QString& key, const QString& file);
Result<void> WriteIniValue(const QString& section, const QString& key, const QString& value,
                           const QString& file);

// Whole text files as 8-bit text, passed through byte for byte. A missing, unreadable or empty
// file reads as the empty text.
QByteArray ReadTextFile(const QString& path);
// Writes beside the target and renames into place, so a failed write leaves an existing file as
// it was. The failure's message is the system's reason.
Result<void> WriteTextFile(const QByteArray& text, const QString& path);

} // namespace kestrova
