#pragma once

#include <QKeySequence>
#include <QString>

namespace kestrova {

// A command's name with the keys that run it, as tooltips show it: "Save this file (Ctrl+S)";
// the name alone when no keys run it.
inline QString WithKeys(const QString& name, const QKeySequence& keys) {
    return keys.isEmpty()
               ? name
               : QStringLiteral("%1 (%2)").arg(name, keys.toString(QKeySequence::NativeText));
}

} // namespace kestrova
