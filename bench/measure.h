#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace trasa::bench {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Medians of two tasks timed in turn, so that both see the same state of the machine.
struct PairedTimes {
    double first = 0;
    double second = 0;
};
PairedTimes pairedMedians(int runs, const std::function<void()>& first,
                          const std::function<void()>& second);

// The number of file descriptors this process holds; empty where /proc/self/fd does not exist.
std::optional<int> openFileCount();

} // namespace trasa::bench
