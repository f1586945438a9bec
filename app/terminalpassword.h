#pragma once

#include <optional>
#include <QString>

namespace kestrova::cli {

// Asks for a password on the terminal without showing what is typed. Nothing when standard input
// is not a terminal, or when reading ends before a line. Interrupted (Ctrl+C), it shows what is
// typed again before the program ends.
std::optional<QString> askPasswordOnTerminal(const QString& prompt);

// Keeps the password out of core dumps of this process for the rest of its life.
void keepSecretsOutOfCoreDumps();

// Overwrites a password the program holds before its memory is given back.
void forgetSecret(QString& secret);

} // namespace kestrova::cli
