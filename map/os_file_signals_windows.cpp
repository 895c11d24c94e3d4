#include "os_file.h"
#include "os_file_pending.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <io.h>

namespace trasa {

namespace {

// The handle is closed first: a file still open cannot be removed here.
void removeFile(const PendingName* path, int fd) {
    if (fd >= 0)
        _close(fd);
    _wremove(path);
}

void pauseAMillisecond() {
    Sleep(1);
}

// The system calls it in a thread of its own. The numbers are the C runtime's signals: Ctrl+C is
// SIGINT, Ctrl+Break SIGBREAK; the console closing, the user logging off or the system shutting
// down end it as SIGTERM would.
BOOL WINAPI endOnConsoleEvent(DWORD event) {
    int number = SIGTERM;
    if (event == CTRL_C_EVENT)
        number = SIGINT;
    else if (event == CTRL_BREAK_EVENT)
        number = SIGBREAK;
    removePendingFiles(removeFile, pauseAMillisecond);
    // At once: the other threads are not to go on writing into closed handles.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + number));
    return TRUE;
}

} // namespace

void removeTemporaryFilesOnSignals() {
    SetConsoleCtrlHandler(endOnConsoleEvent, TRUE);
}

} // namespace trasa
