#include "os_file.h"

#include "io_error.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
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
#include <string_view>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace trasa {

namespace {

constexpr int kAccessDenied = 5;

// What an open handle or a path refers to, as far as the openings tell kinds apart.
enum class Kind { File, Device, Folder, Pipe, Other };

struct Status {
    Kind kind = Kind::Other;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

[[noreturn]] void raise(int error, const std::filesystem::path& path = {});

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

int systemOpen(const std::filesystem::path& path, int flags, int sharing) {
    _doserrno = 0;
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), flags | _O_BINARY, sharing, _S_IREAD | _S_IWRITE);
    return fd;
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
int systemCreateNew(const std::filesystem::path& path) {
    return systemOpen(path, _O_WRONLY | _O_CREAT | _O_EXCL, _SH_DENYWR);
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
Status statusFrom(const struct _stat64& info) {
    switch (info.st_mode & _S_IFMT) {
    case _S_IFREG:
        return {Kind::File};
    case _S_IFCHR:
        return {Kind::Device};
    case _S_IFDIR:
        return {Kind::Folder};
    case _S_IFIFO:
        return {Kind::Pipe};
    default:
        return {Kind::Other};
    }
}
std::optional<Status> systemStatus(int fd) {
    _doserrno = 0;
    struct _stat64 info {};
    if (_fstat64(fd, &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}
std::optional<Status> systemPathStatus(const std::filesystem::path& path) {
    struct _stat64 info {};
    if (_wstat64(path.c_str(), &info) == 0)
        return statusFrom(info);
    // A device such as NUL has no entry to look at; opening it tells what it is. A failure is
    // still the looking's, with its codes.
    const int error = errno;
    const unsigned long systemError = _doserrno;
    const int fd = systemOpen(path, _O_WRONLY, _SH_DENYNO);
    std::optional<Status> status;
    if (fd >= 0) {
        status = systemStatus(fd);
        _close(fd);
    }
    errno = error;
    _doserrno = systemError;
    return status;
}
// A file that may be written has no permission bits to keep here.
int systemKeepMode(int /*fd*/, const Status& /*old*/) {
    return 0;
}
void systemReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        throw EInOutError(static_cast<int>(error), std::system_category().message(int(error)));
    }
}
void systemRemove(const std::filesystem::path& path) {
    _wremove(path.c_str());
}
#else
// POSIX calls give errno only.
int systemCode() {
    return 0;
}

// O_NONBLOCK keeps the opening of a FIFO from waiting for its other end, and a device from
// holding up a reading or a writing. A terminal never becomes the program's own.
int systemOpen(const std::filesystem::path& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
int systemOpenRead(const std::filesystem::path& path) {
    return systemOpen(path, O_RDONLY);
}
int systemOpenWrite(const std::filesystem::path& path) {
    return systemOpen(path, O_WRONLY);
}
int systemCreateNew(const std::filesystem::path& path) {
    return systemOpen(path, O_WRONLY | O_CREAT | O_EXCL);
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
Status statusFrom(const struct stat& info) {
    Status status{Kind::Other, info.st_mode & 07777u, info.st_uid, info.st_gid};
    if (S_ISREG(info.st_mode))
        status.kind = Kind::File;
    else if (S_ISCHR(info.st_mode))
        status.kind = Kind::Device;
    else if (S_ISDIR(info.st_mode))
        status.kind = Kind::Folder;
    else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        status.kind = Kind::Pipe;
    return status;
}
std::optional<Status> systemStatus(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}
std::optional<Status> systemPathStatus(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}
// The owner is kept where the system lets it be given (root replacing somebody's file); for
// anybody else the new file stays their own.
int systemKeepMode(int fd, const Status& old) {
    if (::fchown(fd, old.owner, old.group) != 0 && errno != EPERM)
        return -1;
    return ::fchmod(fd, old.mode);
}
void systemReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        raise(errno, to);
}
void systemRemove(const std::filesystem::path& path) {
    ::unlink(path.c_str());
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
        return kAccessDenied;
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

void raise(int error, const std::filesystem::path& path) {
    throw EInOutError(windowsCode(error, path), std::generic_category().message(error));
}

// The call that just failed, with the system's own code and words where it gives them.
[[noreturn]] void raiseFailure(const std::filesystem::path& path = {}) {
    const int code = systemCode();
    if (code != 0)
        throw EInOutError(code, std::system_category().message(code));
    raise(errno, path);
}

// The program's own refusal, which has no words of the system.
[[noreturn]] void refuse() {
    throw EInOutError(kAccessDenied);
}

int opened(int fd, const std::filesystem::path& path) {
    if (fd < 0)
        raiseFailure(path);
    return fd;
}

Kind kindOf(int fd) {
    const std::optional<Status> status = systemStatus(fd);
    if (!status)
        raiseFailure();
    return status->kind;
}

// What is at the path; nothing when no file of that name exists.
std::optional<Status> pathStatus(const std::filesystem::path& path) {
    const std::optional<Status> status = systemPathStatus(path);
    if (!status && errno != ENOENT)
        raiseFailure(path);
    return status;
}

// The file that writing to `path` reaches: the symbolic links at the end of the path followed,
// as many as the system itself follows.
std::filesystem::path linkTarget(const std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;
    std::filesystem::path target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return target;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return target;
        target = target.parent_path() / next;
    }
    raise(ELOOP, path);
}

// Hidden, and different for each writer, so that writers racing each other never share one.
std::filesystem::path temporaryName() {
    std::random_device random;
    const std::uint64_t value = (std::uint64_t{random()} << 32) | random();
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return ".trasa-" + std::string(digits, end) + ".tmp";
}

} // namespace

OsFile OsFile::openForReading(const std::filesystem::path& path) {
    OsFile file(opened(systemOpenRead(path), path));
    // Reading a pipe would hold the program up until some other program writes to it.
    const Kind kind = kindOf(file.handle_);
    if (kind == Kind::Folder || kind == Kind::Pipe)
        refuse();
    return file;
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
    if (n < 0 && errno == EAGAIN)
        refuse();
    if (n < 0)
        raiseFailure();
    return static_cast<std::size_t>(n);
}

void OsFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const long n = systemWrite(handle_, data, size);
        if (n < 0 && errno == EAGAIN)
            refuse();
        if (n < 0)
            raiseFailure();
        if (n == 0)
            raise(ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OsFile::close() {
    const int fd = std::exchange(handle_, -1);
    if (systemClose(fd) != 0 && errno != EINTR)
        raiseFailure();
}

OutputFile OutputFile::create(const std::filesystem::path& path) {
    const std::filesystem::path target = linkTarget(path);
    const std::optional<Status> old = pathStatus(target);
    if (old && old->kind != Kind::File && old->kind != Kind::Device)
        refuse();
    if (old) {
        // Opening it for writing asks for the permission that writing into it would need.
        OsFile existing(opened(systemOpenWrite(target), target));
        // Something else may have taken its place in the meantime.
        if (kindOf(existing.handle_) != old->kind)
            refuse();
        if (old->kind == Kind::Device)
            return OutputFile(std::move(existing), {}, {});
        existing.close();
    }
    constexpr int kNameAttempts = 16;
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path temporary = target.parent_path() / temporaryName();
        const int fd = systemCreateNew(temporary);
        if (fd < 0 && errno == EEXIST && attempt < kNameAttempts)
            continue;
        OsFile created(opened(fd, temporary));
        OutputFile file(std::move(created), std::move(temporary), target);
        if (old && systemKeepMode(fd, *old) != 0)
            raiseFailure();
        return file;
    }
}

OutputFile::OutputFile(OsFile file, std::filesystem::path temporary, std::filesystem::path target)
    : file_(std::move(file)), temporary_(std::move(temporary)), target_(std::move(target)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)), temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() noexcept {
    if (temporary_.empty())
        return;
    file_ = OsFile(-1);
    systemRemove(temporary_);
    temporary_.clear();
}

void OutputFile::commit() {
    file_.close();
    if (temporary_.empty())
        return;
    systemReplace(temporary_, target_);
    temporary_.clear();
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    OutputFile file = OutputFile::create(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

bool standardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(2) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

std::optional<int> openFileLimit() {
#ifdef _WIN32
    // The C runtime's handles run to thousands; the system's own have no limit of this kind.
    return std::nullopt;
#else
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(limit.rlim_cur);
#endif
}

bool holdIfClosed([[maybe_unused]] StandardChannel channel) {
#ifdef _WIN32
    // A program of the GUI subsystem often has no standard streams at all; its writes go nowhere.
    return false;
#else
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
#endif
}

} // namespace trasa
