#include "os_file.h"

#include "io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <io.h>
#include <share.h>
#include <string>
#include <string_view>
#else
#include <unistd.h>
#endif

namespace trasa {

namespace {

// What an open handle refers to, as far as the openings tell kinds apart.
enum class Kind { File, Device, Folder, Pipe, Other };

#ifdef _WIN32
// The C runtime keeps the system's code of its last failed call in _doserrno, but only for
// failures that come from the system; it is cleared before each call so that a stale code is never
// taken for a new one.
int systemCode() {
    return static_cast<int>(_doserrno);
}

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

// Others may read the file while it is open, but never write to it.
int systemOpenRead(const std::filesystem::path& path) {
    _doserrno = 0;
    if (isWaitingDevice(path)) {
        _doserrno = ERROR_ACCESS_DENIED;
        return -1;
    }
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0);
    return fd;
}
// Not truncated here: only what turns out to be a plain file is emptied.
int systemCreate(const std::filesystem::path& path) {
    _doserrno = 0;
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYWR,
                      _S_IREAD | _S_IWRITE);
    return fd;
}
int systemTruncate(int fd) {
    _doserrno = 0;
    errno = _chsize_s(fd, 0);
    return errno == 0 ? 0 : -1;
}
long systemRead(int fd, char* buffer, std::size_t size) {
    _doserrno = 0;
    return _read(fd, buffer, static_cast<unsigned>(size));
}
// The runtime's _write reports a full disk as EINVAL without the system's code.
long systemWrite(int fd, const char* data, std::size_t size) {
    _doserrno = 0;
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
std::optional<Kind> systemKind(int fd) {
    _doserrno = 0;
    struct _stat64 info {};
    if (_fstat64(fd, &info) != 0)
        return std::nullopt;
    switch (info.st_mode & _S_IFMT) {
    case _S_IFREG:
        return Kind::File;
    case _S_IFCHR:
        return Kind::Device;
    case _S_IFDIR:
        return Kind::Folder;
    case _S_IFIFO:
        return Kind::Pipe;
    default:
        return Kind::Other;
    }
}
#else
// POSIX calls give errno only.
int systemCode() {
    return 0;
}

// O_NONBLOCK keeps the opening of a FIFO from waiting for its other end; the flag is cleared at
// once, so reading and writing wait as usual. A terminal never becomes the program's own.
int systemOpen(const std::filesystem::path& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}
int systemOpenRead(const std::filesystem::path& path) {
    return systemOpen(path, O_RDONLY);
}
// Not truncated here: only what turns out to be a plain file is emptied.
int systemCreate(const std::filesystem::path& path) {
    return systemOpen(path, O_WRONLY | O_CREAT);
}
int systemTruncate(int fd) {
    int result;
    do {
        result = ::ftruncate(fd, 0);
    } while (result < 0 && errno == EINTR);
    return result;
}
long systemRead(int fd, char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}
long systemWrite(int fd, const char* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}
int systemClose(int fd) {
    return ::close(fd);
}
std::optional<Kind> systemKind(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    if (S_ISCHR(info.st_mode))
        return Kind::Device;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return Kind::Pipe;
    return Kind::Other;
}
#endif

// The Windows system error code nearest to an errno value.
int windowsCode(int error, const std::filesystem::path& path) {
    switch (error) {
    case ENOENT: {
        // A missing folder on the path is reported apart from a missing file.
        std::error_code ec;
        const auto folder = path.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return 3;
        return 2;
    }
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    // A socket, or a FIFO that nobody reads opened for writing.
    case ENXIO:
        return 5;
    case ENOMEM:
        return 8;
    case EBUSY:
    case ETXTBSY:
    // Another program holds a lease on the file; the opening does not wait for its end.
    case EAGAIN:
        return 32;
    case EEXIST:
        return 80;
    case EINVAL:
        return 87;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 112;
    case ENAMETOOLONG:
        return 206;
    case EFBIG:
        return 223;
    case ELOOP:
        return 1921;
    case EIO:
        return 1117;
    default:
        return 31;
    }
}

constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 112;

[[noreturn]] void raise(int code) {
    throw EInOutError(code);
}

// The code of the call that just failed: the system's own where it gives one.
[[noreturn]] void raiseFailure(const std::filesystem::path& path = {}) {
    const int code = systemCode();
    raise(code != 0 ? code : windowsCode(errno, path));
}

int opened(int fd, const std::filesystem::path& path) {
    if (fd < 0)
        raiseFailure(path);
    return fd;
}

Kind kindOf(int fd) {
    const std::optional<Kind> kind = systemKind(fd);
    if (!kind)
        raiseFailure();
    return *kind;
}

} // namespace

OsFile OsFile::openForReading(const std::filesystem::path& path) {
    OsFile file(opened(systemOpenRead(path), path));
    // Reading a pipe would hold the program up until some other program writes to it.
    const Kind kind = kindOf(file.handle_);
    if (kind == Kind::Folder || kind == Kind::Pipe)
        raise(kAccessDenied);
    return file;
}

OsFile OsFile::createForWriting(const std::filesystem::path& path) {
    OsFile file(opened(systemCreate(path), path));
    // Moves go to a plain file or to a device such as /dev/null; anything else is left untouched.
    switch (kindOf(file.handle_)) {
    case Kind::File:
        if (systemTruncate(file.handle_) != 0)
            raiseFailure();
        return file;
    case Kind::Device:
        return file;
    default:
        raise(kAccessDenied);
    }
}

OsFile::OsFile(OsFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    if (this != &other) {
        if (isOpen())
            systemClose(handle_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

OsFile::~OsFile() {
    if (isOpen())
        systemClose(handle_);
}

std::size_t OsFile::read(char* buffer, std::size_t size) {
    const long n = systemRead(handle_, buffer, size);
    if (n < 0)
        raiseFailure();
    return static_cast<std::size_t>(n);
}

void OsFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const long n = systemWrite(handle_, data, size);
        if (n < 0)
            raiseFailure();
        if (n == 0)
            raise(kDiskFull);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OsFile::close() {
    const int fd = std::exchange(handle_, -1);
    if (systemClose(fd) != 0 && errno != EINTR)
        raiseFailure();
}

} // namespace trasa
