#pragma once

#include <filesystem>
#include <iterator>
#include <system_error>

// The number of file descriptors the process holds, or -1 where /proc/self/fd does not exist.
inline int openFileCount() {
    std::error_code error;
    std::filesystem::directory_iterator entries("/proc/self/fd", error);
    if (error)
        return -1;
    return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}
