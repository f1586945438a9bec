#pragma once

#include <QStringList>

class QTextStream;

namespace kestrova::cli {

// `kestrova-cli generate`: loads a saved project as the wizard's Load does and writes its page.
int runGenerate(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kestrova::cli
