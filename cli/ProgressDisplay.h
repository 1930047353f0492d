#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

// "12/40 pictures  3.2/s  0:09 left", with a bar in front when barWidth is not 0. The rate
// and time left are left out until a picture is done.
std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds, int barWidth);

// Pictures done of all: a bar redrawn in place on a terminal, a plain line per picture
// otherwise, nothing when quiet.
class ProgressDisplay {
public:
    enum class Mode { Bar, Lines, Quiet };

    ProgressDisplay(Mode mode, std::FILE* out, std::size_t total);
    void Update(std::size_t done);
    // Ends the bar's line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    Mode mode;
    std::FILE* out;
    std::size_t total;
    std::size_t done = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastDrawn;
    bool drawn = false;

    double Elapsed() const;
    void Draw();
};
