/*
 * Turns the engine's sandbox off through its environment variable. This happens only for a process
 * whose effective user id is 0, and only when the variable is not already set, whatever its value.
 */
#include "app/enginesandbox.h"

#include <cstdio>
#include <QCoreApplication>
#include <unistd.h>

namespace kestrova {

namespace {
// Read by the browser engine when it starts.
constexpr char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
} // namespace

void AllowEngineAsRoot() {
    if (geteuid() != 0 || qEnvironmentVariableIsSet(kDisableSandbox))
        return;
    qputenv(kDisableSandbox, "1");
    const QString warning = QCoreApplication::translate(
        "main", "kestrova: started as root, so the browser engine runs without its sandbox. "
                "Start Kestrova as an ordinary user to keep it.");
    std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
}

} // namespace kestrova
