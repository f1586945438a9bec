#pragma once

#include <functional>
#include <QTimer>

namespace kestrova::cli {

// While it lives, Ctrl+C (and a request to terminate) call `onInterrupt` on the event loop's
// thread, a moment later, instead of ending the program at once.
class InterruptWatch final {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    QTimer m_poll;
};

} // namespace kestrova::cli
