#include "cli/InterruptWatch.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupts = 0;
struct sigaction previousInt, previousChld;
sigset_t previousMask;

void OnInterrupt(int) { interrupts = interrupts + 1; }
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
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGCHLD, &previousChld, nullptr);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

int InterruptWatch::Count() const { return interrupts; }

void InterruptWatch::Wait() const {
    sigset_t open = previousMask;
    sigdelset(&open, SIGINT);
    sigdelset(&open, SIGCHLD);
    sigsuspend(&open);
}
