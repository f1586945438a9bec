#include "upload/stopswitch.h"

#include <algorithm>
#include <sys/socket.h>

namespace kestrova {

void StopSwitch::pull() {
    m_pulled = true;
    const std::lock_guard lock(m_lock);
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
    m_pulledNow.notify_all();
}

bool StopSwitch::waitFor(std::chrono::milliseconds time) {
    std::unique_lock lock(m_lock);
    return m_pulledNow.wait_for(lock, time, [this] { return m_pulled.load(); });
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
