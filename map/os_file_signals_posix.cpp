#include "os_file.h"
#include "os_file_pending.h"

#include <csignal>
#include <ctime>
#include <unistd.h>

namespace trasa {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeFile(const PendingName* path, int /*fd*/) {
    ::unlink(path);
}

void pauseAMillisecond() {
    const timespec moment{0, 1'000'000};
    ::nanosleep(&moment, nullptr);
}

// Only async-signal-safe calls. The signal stays blocked until the handler returns, so the
// raised one then ends the program with the default action.
void endOnSignal(int number) {
    removePendingFiles(removeFile, pauseAMillisecond);
    ::signal(number, SIG_DFL);
    ::raise(number);
}

} // namespace

void removeTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : kEndingSignals)
        sigaddset(&action.sa_mask, number);
    for (const int number : kEndingSignals) {
        struct sigaction old {};
        if (::sigaction(number, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(number, &action, nullptr);
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace trasa
