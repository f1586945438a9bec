#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace kestrova {

// Stops an upload from any thread. Its connections look at the switch between steps, and the
// sockets they wait on inside libcurl are shut down when it is pulled: libcurl waits for a
// server's last answer in steps of a second, and a stop must not wait for the step to end.
//
// A step that must not be cut in half (a live file moved aside and the new one renamed in) holds
// the switch: a pull that comes meanwhile is asked for at once and carried out when the last hold
// ends, a few round trips later.
class StopSwitch final {
public:
    void pull();
    // Whether the stop is carried out: connections end what they do.
    bool pulled() const { return m_pulled; }
    // Whether a stop was asked for, carried out or waiting for a hold to end: start nothing new.
    bool requested() const { return m_requested; }
    // Waits for `time`, or less when a stop is asked for meanwhile; true when one is.
    bool waitFor(std::chrono::milliseconds time);

    // False when a stop was asked for already: the step must not begin.
    bool hold();
    void release();

    // A socket a connection opened: shut down at once when the switch is pulled. A socket is
    // forgotten before it is closed, so that a number the system gives out again is never shut.
    void watch(int socket);
    void forget(int socket);

private:
    void carryOut(); // with m_lock held

    std::atomic_bool m_pulled = false;
    std::atomic_bool m_requested = false;
    std::mutex m_lock;
    int m_holds = 0;
    std::condition_variable m_asked;
    std::vector<int> m_sockets;
};

// Holds a switch for one step that must be finished once begun.
class StopHold final {
public:
    explicit StopHold(StopSwitch& stop) : m_stop(stop), m_held(stop.hold()) {}
    ~StopHold() {
        if (m_held)
            m_stop.release();
    }
    StopHold(const StopHold&) = delete;
    StopHold& operator=(const StopHold&) = delete;
    // False when a stop came first: the step must not begin.
    bool held() const { return m_held; }

private:
    StopSwitch& m_stop;
    bool m_held;
};

} // namespace kestrova
