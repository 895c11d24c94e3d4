#include "console.h"

#include <QString>

#include <windows.h>

#include <initializer_list>
#include <system_error>

namespace trasa {

bool standardErrorIsTerminal() {
    // The C runtime's descriptor 2 does not follow a console attached later, and _isatty also
    // holds for NUL.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void useParentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    for (const DWORD channel : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(channel);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            continue;
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE)
            SetStdHandle(channel, console);
    }
}

// A program of the GUI subsystem often has no standard streams at all; its writes go nowhere.
bool holdIfClosed(StandardChannel) {
    return false;
}

std::string writeStandard(StandardChannel channel, const std::string& text) {
    const HANDLE handle =
        GetStdHandle(channel == StandardChannel::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return {};
    DWORD mode = 0;
    BOOL written = FALSE;
    DWORD count = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = QString::fromStdString(text).toStdWString();
        written =
            WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &count, nullptr);
    } else {
        written = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &count, nullptr);
    }
    if (!written)
        return std::system_category().message(static_cast<int>(GetLastError()));
    return {};
}

} // namespace trasa
