#include "window_library.h"

#include "standard_stream.h"
#include "window_mode.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace trasa {

namespace {

// The library is searched where the program's own search path says: beside it in the build, in
// the program's private library folder once installed.
ShowWindowsEntry loadEntry(std::string& error) {
#ifdef _WIN32
    HMODULE library = LoadLibraryW(L"trasa_windows.dll");
    if (library == nullptr) {
        error = "trasa_windows.dll: " + std::to_string(GetLastError());
        return nullptr;
    }
    return reinterpret_cast<ShowWindowsEntry>(GetProcAddress(library, kShowWindowsEntry));
#else
    void* library = dlopen("libtrasa_windows.so", RTLD_LAZY | RTLD_LOCAL);
    void* entry = library != nullptr ? dlsym(library, kShowWindowsEntry) : nullptr;
    if (entry == nullptr)
        error = dlerror();
    return reinterpret_cast<ShowWindowsEntry>(entry);
#endif
}

} // namespace

int runWindowLibrary(int& argc, char** argv, const CommandLine& line) {
    std::string error;
    const ShowWindowsEntry entry = loadEntry(error);
    if (entry == nullptr) {
        StandardStream err(StandardStream::Channel::Error);
        err.stream() << "trasa: Okna nelze otevřít: " << error << std::endl;
        return 1;
    }
    // The library stays loaded to the end of the program: Qt's objects of the windows outlive
    // the call.
    return entry(&argc, argv, &line);
}

} // namespace trasa
