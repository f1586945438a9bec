#include "tests/support/waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace kestrova::test {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The loop sleeps until an event comes; the tick wakes it to look again at a condition that
    // changed without one. A loop that never sleeps would take a core from the browser views.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace kestrova::test
