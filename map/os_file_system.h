#pragma once

// The system calls of the file layer, private to map/: os_file_posix.cpp or os_file_windows.cpp
// defines them, whichever the platform builds. A failed call leaves errno set and, where the
// system has codes of its own, systemCode() telling it; os_file.cpp turns both into EInOutError.

#include "os_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace trasa {

// What an open handle or a path refers to, as far as the openings tell kinds apart.
enum class FileKind { File, Device, Folder, Pipe, Other };

struct FileStatus {
    FileKind kind = FileKind::Other;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

// The system's own error code of the last failed call; 0 where it reports errno alone.
int systemCode();

// Each returns the handle, or -1.
int systemOpenRead(const std::filesystem::path& path);
int systemOpenWrite(const std::filesystem::path& path);
// `ownerOnly`: readable and writable by the owner alone, until it is given the mode of the file it
// replaces; otherwise as the system makes a new file (the umask, a folder's default ACL).
int systemCreateNew(const std::filesystem::path& path, bool ownerOnly);

// Each returns the count, or -1.
long systemRead(int fd, char* buffer, std::size_t size);
long systemWrite(int fd, const char* data, std::size_t size);

// Each returns 0, or -1.
int systemClose(int fd);
// The file's content and size on the disk, not only in the system's cache.
int systemSync(int fd);
// The file given the permission bits (and where the system lets it, the owner) of `old`.
int systemKeepMode(int fd, const FileStatus& old);
int systemReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Nothing when the call fails.
std::optional<FileStatus> systemStatus(int fd);
std::optional<FileStatus> systemPathStatus(const std::filesystem::path& path);

// Nothing when no file of that name can be looked at; links followed.
std::optional<FileIdentity> systemIdentity(const std::filesystem::path& path);

// Whether the system, guarding shared folders, would follow the symbolic link `link`: in a sticky
// folder that everybody may write, only a link of the caller's or of the folder's owner.
bool systemMayFollowLink(const std::filesystem::path& link);

// Without reporting: what is left of a failed writing.
void systemRemove(const std::filesystem::path& path);

} // namespace trasa
