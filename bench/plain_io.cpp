/*
 * Reads and writes whole files through open, read, write and close on Unix and through unbuffered
 * stdio elsewhere. Both variants behave alike towards the caller: a file that cannot be opened or
 * fully written ends in fail, which throws.
 */
#include "plain_io.h"

#include <stdexcept>

#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#else
#include <cstdio>
#endif

namespace trasa::bench {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path) {
    throw std::runtime_error("plain I/O failed on " + path.string());
}

} // namespace

#ifdef __unix__

// Returns the number of bytes read. Each read starts again at the front of buffer, whose size sets
// the piece: 100 bytes through a buffer of 64 come as 64 and 36. The buffer holds the whole file
// only if it is at least as large.
std::size_t plainRead(const std::filesystem::path& path, std::string& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(path);
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return total;
}

void plainWrite(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path);
    // A single call must take all the bytes; a short count is treated as a failure, not continued.
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // close stands first in the condition, so that it runs even when the write failed.
    if (::close(fd) != 0 || !written)
        fail(path);
}

#else

// Elsewhere the C library's unbuffered whole-file calls stand in for the system's.
std::size_t plainRead(const std::filesystem::path& path, std::string& buffer) {
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file)
        fail(path);
    // Must come before the first read or write on the stream.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::size_t total = 0;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file))
        total += n;
    std::fclose(file);
    return total;
}

void plainWrite(const std::filesystem::path& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        fail(path);
    std::setvbuf(file, nullptr, _IONBF, 0);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // As above, the file is closed whatever fwrite returned.
    if (std::fclose(file) != 0 || !written)
        fail(path);
}

#endif

} // namespace trasa::bench
