#include "cli/ProgressDisplay.h"

#include <cmath>

namespace {

std::string Duration(double seconds) {
    long total = std::lround(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace

std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds, int barWidth) {
    std::string text;
    if (barWidth > 0) {
        int filled = total == 0 ? barWidth : static_cast<int>(barWidth * done / total);
        text.append("[").append(filled, '#').append(barWidth - filled, '.').append("] ");
    }
    text += std::to_string(done) + "/" + std::to_string(total) + " pictures";
    if (done > 0 && elapsedSeconds > 0) {
        double rate = done / elapsedSeconds;
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f/s", rate);
        text += std::string("  ") + figure + "  " + Duration((total - done) / rate) + " left";
    }
    return text;
}

ProgressDisplay::ProgressDisplay(Mode mode, std::FILE* out, std::size_t total)
    : mode(mode), out(out), total(total) {
    if (mode == Mode::Bar) Draw();
}

double ProgressDisplay::Elapsed() const {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ProgressDisplay::Draw() {
    std::fprintf(out, "\r%s\x1b[K", ProgressText(done, total, Elapsed(), 30).c_str());
    std::fflush(out);
    lastDrawn = Clock::now();
    drawn = true;
}

void ProgressDisplay::Update(std::size_t picturesDone) {
    done = picturesDone;
    switch (mode) {
    case Mode::Quiet:
        break;
    case Mode::Lines:
        std::fprintf(out, "%s\n", ProgressText(done, total, Elapsed(), 0).c_str());
        std::fflush(out);
        break;
    case Mode::Bar:
        // A terminal need not be redrawn more often than the eye follows.
        if (done == total || Clock::now() - lastDrawn >= std::chrono::milliseconds(100)) Draw();
        break;
    }
}

void ProgressDisplay::Finish() {
    if (mode != Mode::Bar || !drawn) return;
    Draw();
    std::fputc('\n', out);
    std::fflush(out);
    drawn = false;
}
