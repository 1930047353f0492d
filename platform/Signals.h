#pragma once

namespace platform {

// Ctrl-C while children run is counted, not fatal: the caller decides what each one means.
// While a watch lives, SIGINT and SIGCHLD are blocked except inside Wait(), so neither can
// slip in between a check and the wait.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Ctrl-Cs received since the watch began.
    int Count() const;
    // Returns after a child has changed state or a Ctrl-C came (possibly both, or neither
    // when the signal came before the call: callers check again in a loop).
    void Wait() const;
};

// Writing into a pipe whose reader has gone fails with an error instead of ending the program.
void IgnoreBrokenPipe();

}  // namespace platform
