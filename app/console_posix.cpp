/*
 * Writes text through C's stdout and stderr, and keeps a closed standard descriptor occupied.
 * holdIfClosed has to run before other files are opened, because a new file takes the lowest free
 * number.
 */
#include "console.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace trasa {

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

void useParentConsole() {}

bool holdIfClosed(StandardChannel channel) {
    const int number = channel == StandardChannel::Output ? STDOUT_FILENO : STDERR_FILENO;
    if (fcntl(number, F_GETFD) != -1 || errno != EBADF)
        return false;
    // Open for reading only: every write to it fails.
    const int placeholder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // If standard input is closed too, open() returns 0 rather than the wanted number, so the
    // placeholder is moved there and the spare descriptor closed.
    if (placeholder >= 0 && placeholder != number) {
        ::dup2(placeholder, number);
        ::close(placeholder);
    }
    return true;
}

std::string writeStandard(StandardChannel channel, const std::string& text) {
    std::FILE* file = channel == StandardChannel::Output ? stdout : stderr;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0)
        return {};
    // C does not promise that a failed write sets errno, so EIO keeps the reason from reading as
    // success.
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(file);
    return std::generic_category().message(error);
}

} // namespace trasa
