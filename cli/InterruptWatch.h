#pragma once

// Ctrl-C while workers run is counted, not fatal: the first stops new work, the second stops
// the running workers. While a watch lives, SIGINT and SIGCHLD are blocked except inside
// Wait(), so neither can slip in between a check and the wait.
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
