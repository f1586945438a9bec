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
class StopSwitch final {
public:
    void pull();
    bool pulled() const { return m_pulled; }
    // Waits for `time`, or less when the switch is pulled meanwhile; true when it is pulled.
    bool waitFor(std::chrono::milliseconds time);

    // A socket a connection opened: shut down at once when the switch is pulled. A socket is
    // forgotten before it is closed, so that a number the system gives out again is never shut.
    void watch(int socket);
    void forget(int socket);

private:
    std::atomic_bool m_pulled = false;
    std::mutex m_lock;
    std::condition_variable m_pulledNow;
    std::vector<int> m_sockets;
};

} // namespace kestrova
