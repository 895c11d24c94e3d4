#include "os_file.h"

#include "io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace trasa {

namespace {

#ifdef _WIN32
int systemOpenRead(const std::filesystem::path& path) {
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0);
    return fd;
}
int systemCreate(const std::filesystem::path& path) {
    int fd = -1;
    errno = _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _SH_DENYRW,
                      _S_IREAD | _S_IWRITE);
    return fd;
}
long systemRead(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(size));
}
long systemWrite(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size));
}
int systemClose(int fd) { return _close(fd); }
bool isFolder(int fd) {
    struct _stat64 info {};
    return _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFDIR) != 0;
}
#else
int systemOpenRead(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
int systemCreate(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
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
int systemClose(int fd) { return ::close(fd); }
bool isFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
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
        return 5;
    case ENOMEM:
        return 8;
    case EBUSY:
    case ETXTBSY:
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

[[noreturn]] void raise(int error, const std::filesystem::path& path = {}) {
    throw EInOutError(windowsCode(error, path));
}

} // namespace

OsFile OsFile::openForReading(const std::filesystem::path& path) {
    const int fd = systemOpenRead(path);
    if (fd < 0)
        raise(errno, path);
    OsFile file(fd);
    if (isFolder(fd))
        raise(EISDIR);
    return file;
}

OsFile OsFile::createForWriting(const std::filesystem::path& path) {
    const int fd = systemCreate(path);
    if (fd < 0)
        raise(errno, path);
    return OsFile(fd);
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
        raise(errno);
    return static_cast<std::size_t>(n);
}

void OsFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const long n = systemWrite(handle_, data, size);
        if (n < 0)
            raise(errno);
        if (n == 0)
            raise(ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OsFile::close() {
    const int fd = std::exchange(handle_, -1);
    if (systemClose(fd) != 0 && errno != EINTR)
        raise(errno);
}

} // namespace trasa
