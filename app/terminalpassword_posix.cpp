/*
 * Reads a secret from the terminal with echo switched off. The terminal is restored on the normal
 * path, and also through a signal handler when SIGINT, SIGTERM or SIGHUP arrives while typing is
 * hidden. The saved terminal state is a global so that the handler can reach it. The line read is
 * zeroed before its memory is released, and forgetSecret does the same for a QString.
 */
#include "app/terminalpassword.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace kestrova::cli {

namespace {

// The terminal as it was before the prompt hid the typing, for the interrupt handler.
termios gShownTerminal{};

void showTypingAndEnd(int signal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &gShownTerminal);
    // The action is set back to the default before the signal is raised again. The process then
    // ends the way the signal normally ends it, instead of entering this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

} // namespace

std::optional<QString> askPasswordOnTerminal(const QString& prompt) {
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    const bool canHide = tcgetattr(STDIN_FILENO, &gShownTerminal) == 0;
    struct sigaction restore {
    }, oldInterrupt{}, oldTerminate{}, oldHangUp{};
    // The handlers go in before echo is turned off, so an interrupt at any moment after the change
    // finds both the saved state and a handler that restores it.
    if (canHide) {
        restore.sa_handler = showTypingAndEnd;
        sigemptyset(&restore.sa_mask);
        sigaction(SIGINT, &restore, &oldInterrupt);
        sigaction(SIGTERM, &restore, &oldTerminate);
        sigaction(SIGHUP, &restore, &oldHangUp);
        termios hidden = gShownTerminal;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        // In canonical input mode, ECHONL still echoes the Enter key, so whatever is printed after
        // the prompt starts on a new line.
        hidden.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    // Asked only once typing is hidden.
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    bool complete = false;
    // If input ends before a newline, complete stays false and the function returns nothing rather
    // than a partial password.
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n') {
            complete = true;
            break;
        }
        line.push_back(char(c));
    }
    if (canHide) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &gShownTerminal);
        sigaction(SIGINT, &oldInterrupt, nullptr);
        sigaction(SIGTERM, &oldTerminate, nullptr);
        sigaction(SIGHUP, &oldHangUp, nullptr);
    }
    std::optional<QString> password;
    if (complete)
        password = QString::fromLocal8Bit(line);
    wipe(line);
    return password;
}

void keepSecretsOutOfCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0);
}

void forgetSecret(QString& secret) {
    // Detached first, so the copy overwritten is the one this variable holds.
    auto* units = reinterpret_cast<volatile char16_t*>(secret.data());
    for (qsizetype i = 0; i < secret.size(); ++i)
        units[i] = 0;
    secret.clear();
}

} // namespace kestrova::cli
