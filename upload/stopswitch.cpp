/*
 * Keeps the stop state under one mutex. Pull marks the stop as asked for and wakes waiters.
 * carryOut shuts the watched sockets only when no hold remains, either at the pull itself or at
 * the release that ends the last hold.
 */
#include "upload/stopswitch.h"

#include <algorithm>
#include <sys/socket.h>

namespace kestrova {

void StopSwitch::pull() {
    const std::lock_guard lock(m_lock);
    m_requested = true;
    m_asked.notify_all();
    if (m_holds == 0)
        carryOut();
}

bool StopSwitch::hold() {
    const std::lock_guard lock(m_lock);
    if (m_requested)
        return false;
    ++m_holds;
    return true;
}

void StopSwitch::release() {
    const std::lock_guard lock(m_lock);
    if (--m_holds == 0 && m_requested)
        carryOut();
}

void StopSwitch::carryOut() {
    m_pulled = true;
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

bool StopSwitch::waitFor(std::chrono::milliseconds time) {
    std::unique_lock lock(m_lock);
    return m_asked.wait_for(lock, time, [this] { return m_requested.load(); });
}

void StopSwitch::watch(int socket) {
    const std::lock_guard lock(m_lock);
    m_sockets.push_back(socket);
    // A socket watched after the stop was carried out is shut at once, so a connection opened late
    // still ends.
    if (m_pulled)
        ::shutdown(socket, SHUT_RDWR);
}

void StopSwitch::forget(int socket) {
    const std::lock_guard lock(m_lock);
    std::erase(m_sockets, socket);
}

} // namespace kestrova
