#pragma once

// The temporary files being written, in one table of fixed size that a signal handler may read:
// it may neither allocate nor take a lock. The table is the process's own, as signals are, so it
// is the one global of the file layer.

#include <filesystem>

namespace trasa {

// A slot of the table, held from just before a temporary file is made until it is removed or has
// taken its target's name. Where the table is full or the name too long, the file goes unlisted
// (a signal then leaves it, for removeStaleTemporaryFiles to find a day later).
class PendingFile {
public:
    PendingFile() = default;
    // Lists the file about to be made at `path`. Raises EInOutError once a signal is ending the
    // program: no new file is made then.
    explicit PendingFile(const std::filesystem::path& path);
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { release(); }

    // The file was made, with this handle; or, with -1, it was not.
    void opened(int fd) noexcept;
    // The file is gone or in its place.
    void release() noexcept;

private:
    int slot_ = -1;
};

using PendingName = std::filesystem::path::value_type;

// For the signal handler, async-signal-safe: from now on no temporary file is made, and `remove`
// is called for each one that exists or is being made, with its handle (-1 while it is made).
// `pause` waits a moment, for a file whose making is under way in another thread.
void removePendingFiles(void (*remove)(const PendingName* path, int fd), void (*pause)());

} // namespace trasa
