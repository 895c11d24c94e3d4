/*
 * Counts the entries of the process's descriptor folder, the descriptor that the listing itself
 * holds open included.
 */
#include "open_files.h"

#include <filesystem>
#include <iterator>
#include <system_error>

namespace trasa::test {

int openFileCount() {
    std::error_code error;
    std::filesystem::directory_iterator entries("/proc/self/fd", error);
    if (error)
        return -1;
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

} // namespace trasa::test
