#pragma once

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
// Why an argument cannot be read as given (bytes that are not UTF-8 text), or the empty text.
QString encodingProblem(const char* argument);
// Why `name` is not a plain name inside `folder` ("/", a ".." component, or a leading ":" that
// would name a file of the program folder), or the empty text.
QString plainNameProblem(const QString& name, const QString& what, const QString& folder);

} // namespace kestrova::cli
