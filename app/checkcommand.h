#pragma once

#include <QStringList>

class QTextStream;

namespace kestrova::cli {

// `kestrova-cli check PAGE`: the check before publishing, one line per finding.
int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kestrova::cli
