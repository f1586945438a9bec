#include "app/interruptwatch.h"

#include <atomic>
#include <csignal>

namespace kestrova::cli {

namespace {

// The only thing a signal handler may safely do here: set a flag that the event loop reads.
std::atomic_bool gInterrupted = false;

void noteInterrupt(int) {
    gInterrupted = true;
}

constexpr int kPollMilliseconds = 50;

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) {
    gInterrupted = false;
    struct sigaction note {};
    note.sa_handler = noteInterrupt;
    sigemptyset(&note.sa_mask);
    sigaction(SIGINT, &note, nullptr);
    sigaction(SIGTERM, &note, nullptr);
    QObject::connect(&m_poll, &QTimer::timeout, [onInterrupt = std::move(onInterrupt)] {
        if (gInterrupted.exchange(false))
            onInterrupt();
    });
    m_poll.start(kPollMilliseconds);
}

InterruptWatch::~InterruptWatch() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace kestrova::cli
