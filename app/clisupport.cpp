/*
 * Helpers that every subcommand shares, for reporting to standard error and for refusing arguments
 * it cannot use. Both failure and usageError return kFailure, so callers can return their result
 * directly.
 */
#include "app/clisupport.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTextStream>

namespace kestrova::cli {

int failure(QTextStream& err, const QString& message) {
    err << "kestrova-cli: " << message << '\n';
    return kFailure;
}

int usageError(QTextStream& err, const QString& message, const QString& command) {
    return failure(err,
                   QCoreApplication::translate("kestrova-cli", "%1. See 'kestrova-cli %2 --help'.")
                       .arg(message, command));
}

Result<void> checkEncoding(const char* argument) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless means each argument is decoded on its own. Any byte sequence that is not valid
    // UTF-8 sets hasError, and the message then shows the text as the decoder produced it.
    const QString text = utf8(QByteArrayView(argument));
    if (!utf8.hasError())
        return {};
    return Failure{QCoreApplication::translate(
                       "kestrova-cli",
                       "the argument \"%1\" is not UTF-8 text, so the file it names cannot be "
                       "told apart from others. Rename the file with a UTF-8 name, or give "
                       "another.")
                       .arg(text)};
}

Result<void> checkPlainName(const QString& name, const QString& what, const QString& folder) {
    if (name.trimmed().isEmpty())
        return Failure{QCoreApplication::translate(
                           "kestrova-cli", "the %1 name is empty. Give the name of a file in %2.")
                           .arg(what, folder)};
    // A backslash is refused too: it separates folders where the program also runs.
    if (name.contains(u'/') || name.contains(u'\\') || name == u".." || name.startsWith(u':'))
        return Failure{
            QStringLiteral("the %1 name \"%2\" must be a plain name inside %3, without \"/\", "
                           "\"..\" or a leading \":\".")
                .arg(what, name, folder)};
    return {};
}

} // namespace kestrova::cli
