#include "console.h"

#include <cerrno>
#include <fcntl.h>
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
    if (placeholder >= 0 && placeholder != number) {
        ::dup2(placeholder, number);
        ::close(placeholder);
    }
    return true;
}

} // namespace trasa
