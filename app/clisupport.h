#pragma once

#include "storage/result.h"

#include <QString>

class QTextStream;

namespace kestrova::cli {

constexpr int kSuccess = 0;
constexpr int kFailure = 2;
constexpr int kInterrupted = 130; // as a shell reports a command ended by Ctrl+C

// Prints "kestrova-cli: <message>" on standard error and gives the failure status.
int failure(QTextStream& err, const QString& message);
// As failure, followed by a pointer to the command's help.
int usageError(QTextStream& err, const QString& message, const QString& command);
// Fails, saying why, when an argument cannot be read as given (bytes that are not UTF-8 text).
Result<void> checkEncoding(const char* argument);
// Fails, saying why, when `name` is not a plain name inside `folder` ("/", a ".." component, or
// a leading ":" that would name a file of the program folder).
Result<void> checkPlainName(const QString& name, const QString& what, const QString& folder);

} // namespace kestrova::cli
