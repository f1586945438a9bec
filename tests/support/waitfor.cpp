#include "tests/support/waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kestrova::test {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace kestrova::test
