#include "os_file.h"

#include "io_error.h"
#include "os_file_system.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace trasa {

namespace {

// The Windows system error code nearest to an errno value.
IoError windowsCode(int error, const std::filesystem::path& path) {
    switch (error) {
    case ENOENT: {
        // A missing folder on the path is reported apart from a missing file.
        std::error_code ec;
        const auto folder = path.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return IoError::PathNotFound;
        return IoError::FileNotFound;
    }
    case ENOTDIR:
        return IoError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return IoError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    // A socket, or a FIFO that nobody reads opened for writing.
    case ENXIO:
        return IoError::AccessDenied;
    case ENOMEM:
        return IoError::NotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
    // Another program holds a lease on the file; the opening does not wait for its end.
    case EAGAIN:
        return IoError::SharingViolation;
    case EEXIST:
        return IoError::FileExists;
    case EINVAL:
        return IoError::InvalidParameter;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return IoError::DiskFull;
    case ENAMETOOLONG:
        return IoError::NameTooLong;
    case EFBIG:
        return IoError::FileTooLarge;
    case ELOOP:
        return IoError::NameNotResolved;
    case EIO:
        return IoError::DeviceError;
    default:
        return IoError::GeneralFailure;
    }
}

[[noreturn]] void raise(int error, const std::filesystem::path& path = {}) {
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
    throw EInOutError(IoError::AccessDenied);
}

int opened(int fd, const std::filesystem::path& path) {
    if (fd < 0)
        raiseFailure(path);
    return fd;
}

FileKind kindOf(int fd) {
    const std::optional<FileStatus> status = systemStatus(fd);
    if (!status)
        raiseFailure();
    return status->kind;
}

// What is at the path; nothing when no file of that name exists.
std::optional<FileStatus> pathStatus(const std::filesystem::path& path) {
    const std::optional<FileStatus> status = systemPathStatus(path);
    if (!status && errno != ENOENT)
        raiseFailure(path);
    return status;
}

constexpr std::string_view kTemporaryPrefix = ".trasa-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Hidden, and different for each writer, so that writers racing each other never share one.
// Each thread seeds its own generator once: the system's random device costs a call for every
// number, and one generator shared by the workers would need a lock.
std::filesystem::path temporaryName() {
    thread_local std::mt19937_64 random{[] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) | device();
    }()};
    const std::uint64_t value = random();
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(kTemporaryPrefix) + std::string(digits, end) + std::string(kTemporarySuffix);
}

// Whether the name is one that temporaryName() gives.
bool isTemporaryName(const std::filesystem::path& name) {
    using Text = std::filesystem::path::string_type;
    const Text& text = name.native();
    const Text prefix = std::filesystem::path(kTemporaryPrefix).native();
    const Text suffix = std::filesystem::path(kTemporarySuffix).native();
    if (text.size() <= prefix.size() + suffix.size() || !text.starts_with(prefix) ||
        !text.ends_with(suffix))
        return false;
    const Text digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return digits.size() <= 16 && std::all_of(digits.begin(), digits.end(), [](auto c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void removeStaleIn(const std::filesystem::path& folder) {
    constexpr auto kStale = std::chrono::hours(24);
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::directory_iterator entries(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code ignored;
        if (isTemporaryName(entry.path().filename()) && entry.is_regular_file(ignored) &&
            !entry.is_symlink(ignored) && now - entry.last_write_time(ignored) > kStale)
            std::filesystem::remove(entry.path(), ignored);
    }
}

} // namespace

OsFile OsFile::openForReading(const std::filesystem::path& path) {
    OsFile file(opened(systemOpenRead(path), path));
    // Reading a pipe would hold the program up until some other program writes to it.
    const FileKind kind = kindOf(file.handle_);
    if (kind == FileKind::Folder || kind == FileKind::Pipe)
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

std::filesystem::path outputTarget(const std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;
    std::filesystem::path target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return target;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return target;
        if (!systemMayFollowLink(target))
            refuse();
        target = target.parent_path() / next;
    }
    raise(ELOOP, path);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
    return systemIdentity(path);
}

void removeStaleTemporaryFiles(const std::vector<std::filesystem::path>& outputs) {
    std::set<std::filesystem::path> folders;
    for (const std::filesystem::path& output : outputs) {
        if (output.empty())
            continue;
        try {
            const std::filesystem::path folder = outputTarget(output).parent_path();
            folders.insert(folder.empty() ? std::filesystem::path(".") : folder);
        } catch (const EInOutError&) {
        }
    }
    for (const std::filesystem::path& folder : folders)
        removeStaleIn(folder);
}

OutputFile OutputFile::create(const std::filesystem::path& path) {
    const std::filesystem::path target = outputTarget(path);
    const std::optional<FileStatus> old = pathStatus(target);
    if (old && old->kind != FileKind::File && old->kind != FileKind::Device)
        refuse();
    if (old) {
        // Opening it for writing asks for the permission that writing into it would need.
        OsFile existing(opened(systemOpenWrite(target), target));
        // Something else may have taken its place in the meantime.
        if (kindOf(existing.handle_) != old->kind)
            refuse();
        if (old->kind == FileKind::Device)
            return OutputFile(std::move(existing), {}, {}, {});
        existing.close();
    }
    constexpr int kNameAttempts = 16;
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path temporary = target.parent_path() / temporaryName();
        // Copied before the file exists: between its making and the object that removes it again,
        // nothing may run out of memory.
        std::filesystem::path destination = target;
        PendingFile pending(temporary);
        // Until it has the old file's mode, nobody else may read what replaces that file.
        const int fd = systemCreateNew(temporary, old.has_value());
        pending.opened(fd);
        if (fd < 0 && errno == EEXIST && attempt < kNameAttempts)
            continue;
        OsFile created(opened(fd, temporary));
        OutputFile file(std::move(created), std::move(temporary), std::move(destination),
                        std::move(pending));
        if (old && systemKeepMode(fd, *old) != 0)
            raiseFailure();
        return file;
    }
}

OutputFile::OutputFile(OsFile file, std::filesystem::path temporary, std::filesystem::path target,
                       PendingFile pending)
    : file_(std::move(file)), pending_(std::move(pending)), temporary_(std::move(temporary)),
      target_(std::move(target)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)), pending_(std::move(other.pending_)),
      temporary_(std::exchange(other.temporary_, {})), target_(std::move(other.target_)) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() noexcept {
    if (temporary_.empty())
        return;
    file_ = OsFile(-1);
    systemRemove(temporary_);
    pending_.release();
    temporary_.clear();
}

void OutputFile::commit() {
    if (temporary_.empty()) {
        file_.close();
        return;
    }
    // The content is on the disk before the name is given to it: a power cut leaves the old file
    // or the new one, never an empty one.
    if (systemSync(file_.handle_) != 0)
        raiseFailure();
    file_.close();
    if (systemReplace(temporary_, target_) != 0)
        raiseFailure(target_);
    pending_.release();
    temporary_.clear();
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    OutputFile file = OutputFile::create(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace trasa
