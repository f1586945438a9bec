#pragma once

#include <optional>
#include <QString>

namespace kestrova::cli {

// Asks for a password on the terminal without showing what is typed. Nothing when standard input
// is not a terminal, or when reading ends before a line.
std::optional<QString> askPasswordOnTerminal(const QString& prompt);

} // namespace kestrova::cli
