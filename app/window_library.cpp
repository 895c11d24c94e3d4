#include "window_library.h"

#include "exit_status.h"
#include "standard_stream.h"
#include "window_mode.h"

#include <QLibrary>
#include <QString>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trasa {

namespace {

// The program's own file, whatever name it was started by.
std::filesystem::path programFile() {
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
}

// The library beside the program (the build) or in the program's private folder (installed).
// Its full path is given: a search by name would go by the search path of whoever calls the
// loader, which a sanitizer's interceptor changes.
ShowWindowsEntry loadEntry(std::string& error) {
    const std::filesystem::path folder = programFile().parent_path();
    for (const std::filesystem::path& file :
         {folder / TRASA_WINDOWS_LIBRARY,
          folder / TRASA_PRIVATE_LIBRARY_DIR / TRASA_WINDOWS_LIBRARY}) {
        std::error_code missing;
        if (!std::filesystem::exists(file, missing))
            continue;
        // Never unloaded: Qt's objects of the windows outlive the call.
        QLibrary library(QString::fromStdU16String(file.u16string()));
        if (const auto entry =
                reinterpret_cast<ShowWindowsEntry>(library.resolve(kShowWindowsEntry)))
            return entry;
        error = library.errorString().toStdString();
        return nullptr;
    }
    error = std::string(TRASA_WINDOWS_LIBRARY) + " nenalezena vedle programu ani v " +
            (folder / TRASA_PRIVATE_LIBRARY_DIR).string();
    return nullptr;
}

} // namespace

int runWindowLibrary(int& argc, char** argv, const CommandLine& line) {
    std::string error;
    const ShowWindowsEntry entry = loadEntry(error);
    if (entry == nullptr) {
        StandardStream err(StandardStream::Channel::Error);
        err.stream() << "trasa: Okna nelze otevřít: " << error << std::endl;
        return static_cast<int>(ExitStatus::Failure);
    }
    // The library stays loaded to the end of the program: Qt's objects of the windows outlive
    // the call.
    return entry(&argc, argv, &line);
}

} // namespace trasa
