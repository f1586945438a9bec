#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// One thing the check before publishing found in a page or its dependency list, naming the file
// or element concerned.
struct PageFinding {
    enum class Severity { Error, Warning };
    Severity severity;
    QString text;

    // "error: ..." or "warning: ...", as the command line prints it.
    QString line() const {
        return (severity == Severity::Error ? QStringLiteral("error: ")
                                            : QStringLiteral("warning: ")) +
               text;
    }
};

// The findings about one file as the upload shows them, "<file>: error: ..." one a line; `*errors`
// becomes true when one of them is an error (and is otherwise left as it is).
QStringList FindingLines(const QString& path, const QList<PageFinding>& findings, bool* errors);

} // namespace kestrova
