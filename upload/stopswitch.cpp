#include "upload/stopswitch.h"

#include <algorithm>
#include <sys/socket.h>

namespace kestrova {

void StopSwitch::pull() {
    const std::lock_guard lock(m_lock);
    m_requested = true;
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

void StopSwitch::watch(int socket) {
    const std::lock_guard lock(m_lock);
    m_sockets.push_back(socket);
    if (m_pulled)
        ::shutdown(socket, SHUT_RDWR);
}

void StopSwitch::forget(int socket) {
    const std::lock_guard lock(m_lock);
    std::erase(m_sockets, socket);
}

} // namespace kestrova
