#include "app/clisupport.h"

#include <QTextStream>

namespace kestrova::cli {

int failure(QTextStream& err, const QString& message) {
    err << "kestrova-cli: " << message << '\n';
    return kFailure;
}

int usageError(QTextStream& err, const QString& message, const QString& command) {
    return failure(err, message + QStringLiteral(". See 'kestrova-cli %1 --help'.").arg(command));
}

QString plainNameProblem(const QString& name, const QString& what, const QString& folder) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("the %1 name is empty. Give the name of a file in %2.")
            .arg(what, folder);
    // A backslash is refused too: it separates folders where the program also runs.
    if (name.contains(u'/') || name.contains(u'\\') || name == u"..")
        return QStringLiteral("the %1 name \"%2\" must be a plain name inside %3, without \"/\" "
                              "or \"..\".")
            .arg(what, name, folder);
    return {};
}

} // namespace kestrova::cli
