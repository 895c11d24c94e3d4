#include "os_file.h"
#include "os_file_system.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trasa {

namespace {

// O_NONBLOCK keeps the opening of a FIFO from waiting for its other end, and a device from
// holding up a reading or a writing. A terminal never becomes the program's own.
int systemOpen(const std::filesystem::path& path, int flags, mode_t mode = 0666) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileStatus statusFrom(const struct stat& info) {
    FileStatus status{FileKind::Other, info.st_mode & 07777u, info.st_uid, info.st_gid};
    if (S_ISREG(info.st_mode))
        status.kind = FileKind::File;
    else if (S_ISCHR(info.st_mode))
        status.kind = FileKind::Device;
    else if (S_ISDIR(info.st_mode))
        status.kind = FileKind::Folder;
    else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        status.kind = FileKind::Pipe;
    return status;
}

} // namespace

// POSIX calls give errno only.
int systemCode() {
    return 0;
}

int systemOpenRead(const std::filesystem::path& path) {
    return systemOpen(path, O_RDONLY);
}

int systemOpenWrite(const std::filesystem::path& path) {
    return systemOpen(path, O_WRONLY);
}

int systemCreateNew(const std::filesystem::path& path, bool ownerOnly) {
    return systemOpen(path, O_WRONLY | O_CREAT | O_EXCL, ownerOnly ? 0600 : 0666);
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

int systemSync(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The owner is kept where the system lets it be given (root replacing somebody's file); for
// anybody else the new file stays their own.
int systemKeepMode(int fd, const FileStatus& old) {
    if (::fchown(fd, old.owner, old.group) != 0 && errno != EPERM)
        return -1;
    return ::fchmod(fd, old.mode);
}

int systemReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str());
}

std::optional<FileStatus> systemStatus(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

std::optional<FileStatus> systemPathStatus(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

std::optional<FileIdentity> systemIdentity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

// As Linux does with fs.protected_symlinks, also where that is off: the writing follows the last
// links itself, where the system's own guard never sees them. The file-system user is the
// effective one, as nothing here changes it.
bool systemMayFollowLink(const std::filesystem::path& link) {
    struct stat linkInfo {};
    struct stat folderInfo {};
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    if (::lstat(link.c_str(), &linkInfo) != 0 || ::stat(folder.c_str(), &folderInfo) != 0)
        return true; // the writing then fails on its own
    const bool shared = (folderInfo.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

void systemRemove(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

std::optional<int> openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(limit.rlim_cur);
}

} // namespace trasa
