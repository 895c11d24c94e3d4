#include "os_file.h"
#include "os_file_system.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace trasa {

namespace {

// A reserved device name (CON, AUX, COM1, "aux.txt" on most versions ...) as the system resolves
// it: such a name opens the device, and reading a console or a port waits for input. NUL reads as
// empty and is taken.
bool isWaitingDevice(const std::filesystem::path& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return false;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return false;
    full.resize(length);
    const std::wstring_view devicePrefix = L"\\\\.\\";
    if (!full.starts_with(devicePrefix))
        return false;
    const wchar_t* const device = full.c_str() + devicePrefix.size();
    return std::wcschr(device, L'\\') == nullptr && _wcsicmp(device, L"NUL") != 0;
}

int systemOpen(const std::filesystem::path& path, int flags, int sharing) {
    _doserrno = 0;
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), flags | _O_BINARY, sharing, _S_IREAD | _S_IWRITE);
    return fd;
}

FileStatus statusFrom(const struct _stat64& info) {
    switch (info.st_mode & _S_IFMT) {
    case _S_IFREG:
        return {FileKind::File};
    case _S_IFCHR:
        return {FileKind::Device};
    case _S_IFDIR:
        return {FileKind::Folder};
    case _S_IFIFO:
        return {FileKind::Pipe};
    default:
        return {FileKind::Other};
    }
}

} // namespace

// The C runtime keeps the system's code of its last failed call in _doserrno, but only for
// failures that come from the system; it is cleared before each call so that a stale code is never
// taken for a new one.
int systemCode() {
    return static_cast<int>(_doserrno);
}

// The map file and the move file: others may read them while they are open, never write them.
int systemOpenRead(const std::filesystem::path& path) {
    if (isWaitingDevice(path)) {
        _doserrno = ERROR_ACCESS_DENIED;
        return -1;
    }
    return systemOpen(path, _O_RDONLY, _SH_DENYWR);
}

int systemOpenWrite(const std::filesystem::path& path) {
    return systemOpen(path, _O_WRONLY, _SH_DENYWR);
}

// A file's access is its folder's here: there are no permission bits to hide it by. It is hidden
// instead, until it takes the place of the move file: a half-written file is not listed.
int systemCreateNew(const std::filesystem::path& path, bool /*ownerOnly*/) {
    _doserrno = 0;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        _doserrno = GetLastError();
        errno = _doserrno == ERROR_FILE_EXISTS ? EEXIST : EACCES;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

long systemRead(int fd, char* buffer, std::size_t size) {
    _doserrno = 0;
    return _read(fd, buffer, static_cast<unsigned>(size));
}

// The runtime's _write reports a full disk as EINVAL without the system's code.
long systemWrite(int fd, const char* data, std::size_t size) {
    _doserrno = 0;
    errno = 0;
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1)
        return -1;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle), data, chunk, &written, nullptr)) {
        _doserrno = GetLastError();
        return -1;
    }
    return static_cast<long>(written);
}

int systemClose(int fd) {
    _doserrno = 0;
    return _close(fd);
}

int systemSync(int fd) {
    _doserrno = 0;
    errno = 0;
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1)
        return -1;
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle)))
        return 0;
    _doserrno = GetLastError();
    return -1;
}

// A file that may be written has no permission bits to keep here.
int systemKeepMode(int /*fd*/, const FileStatus& /*old*/) {
    return 0;
}

// A move file that exists keeps its attributes (hidden, say) and, through ReplaceFileW, its
// security. A new one is the folder's like any new file, without the hidden mark.
int systemReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD old = GetFileAttributesW(to.c_str());
    const DWORD attributes = old == INVALID_FILE_ATTRIBUTES ? 0 : old & kKept;
    if (!SetFileAttributesW(from.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL)) {
        _doserrno = GetLastError();
        return -1;
    }
    if (old != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr))
        return 0;
    DWORD error = old == INVALID_FILE_ATTRIBUTES ? ERROR_FILE_NOT_FOUND : GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        error = GetLastError();
    }
    // The old file is open in another program: the refusal that a move gets for it.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED)
        error = ERROR_ACCESS_DENIED;
    _doserrno = error;
    return -1;
}

std::optional<FileStatus> systemStatus(int fd) {
    _doserrno = 0;
    struct _stat64 info {};
    if (_fstat64(fd, &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

std::optional<FileStatus> systemPathStatus(const std::filesystem::path& path) {
    struct _stat64 info {};
    if (_wstat64(path.c_str(), &info) == 0)
        return statusFrom(info);
    // A device such as NUL has no entry to look at; opening it tells what it is. A failure is
    // still the looking's, with its codes.
    const int error = errno;
    const unsigned long systemError = _doserrno;
    const int fd = systemOpen(path, _O_WRONLY, _SH_DENYNO);
    std::optional<FileStatus> status;
    if (fd >= 0) {
        status = systemStatus(fd);
        _close(fd);
    }
    errno = error;
    _doserrno = systemError;
    return status;
}

std::optional<FileIdentity> systemIdentity(const std::filesystem::path& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Windows has no such guard: making a link takes an administrator or the developer mode.
bool systemMayFollowLink(const std::filesystem::path& /*link*/) {
    return true;
}

void systemRemove(const std::filesystem::path& path) {
    _wremove(path.c_str());
}

std::optional<int> openFileLimit() {
    // The C runtime's handles run to thousands; the system's own have no limit of this kind.
    return std::nullopt;
}

} // namespace trasa
