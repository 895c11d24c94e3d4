#include "progress.h"

#include <cmath>
#include <string>

namespace trasa {

namespace {

std::string timeLeft(double seconds) {
    const long whole = std::lround(std::ceil(seconds));
    if (whole < 60)
        return std::to_string(whole) + " s";
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

} // namespace

ProgressLine::ProgressLine(std::ostream& err, int all) : err_(err), all_(all) {}

void ProgressLine::show(int done) {
    std::string line = "Hotovo " + std::to_string(done) + " z " + std::to_string(all_) + " map";
    if (done > 0 && done < all_) {
        const std::chrono::duration<double> elapsed = Clock::now() - start_;
        line += ", zbývá asi " + timeLeft(elapsed.count() / done * (all_ - done));
    }
    // Carriage return and erase to the end of the line: the line is drawn over itself.
    err_ << "\r" << line << "\x1b[K" << std::flush;
    visible_ = true;
}

void ProgressLine::clear() {
    if (visible_)
        err_ << "\r\x1b[K" << std::flush;
    visible_ = false;
}

} // namespace trasa
