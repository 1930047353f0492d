#include "platform/Signals.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t interrupts = 0;
struct sigaction previousInt, previousChld;
sigset_t previousMask;

void OnInterrupt(int) { interrupts = interrupts + 1; }

// A Ctrl-C that came while no Wait() was running is still pending: take it now, so it is
// counted and does not end the program when the old signal state returns.
void TakePending() {
    sigset_t pending, interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    const timespec now{0, 0};
    while (sigpending(&pending) == 0 && sigismember(&pending, SIGINT) &&
           sigtimedwait(&interrupt, nullptr, &now) == SIGINT)
        interrupts = interrupts + 1;
}
// SIGCHLD is ignored by default, and an ignored signal does not end sigsuspend.
void OnChild(int) {}

}  // namespace

InterruptWatch::InterruptWatch() {
    interrupts = 0;
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, &previousMask);

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, &previousInt);
    action.sa_handler = OnChild;
    action.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGCHLD, &action, &previousChld);
}

InterruptWatch::~InterruptWatch() {
    TakePending();
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGCHLD, &previousChld, nullptr);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

int InterruptWatch::Count() const {
    TakePending();
    return interrupts;
}

void InterruptWatch::Wait() const {
    sigset_t open = previousMask;
    sigdelset(&open, SIGINT);
    sigdelset(&open, SIGCHLD);
    sigsuspend(&open);
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
