#pragma once

#include "os_file_pending.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace trasa {

// An open file of the operating system. Every failure is raised as EInOutError; the handle is
// released by close() or, without reporting, by the destructor.
class OsFile {
public:
    // The file must exist and be neither a folder, a FIFO nor a socket. Neither the opening nor a
    // reading waits: a device that has nothing to give at once is refused.
    static OsFile openForReading(const std::filesystem::path& path);

    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile();

    // Returns 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    // A device that would make it wait refuses it.
    void write(const char* data, std::size_t size);
    // Releases the handle even when the system reports a failure.
    void close();
    bool isOpen() const { return handle_ >= 0; }

private:
    friend class OutputFile;
    explicit OsFile(int handle) : handle_(handle) {}
    int handle_ = -1;
};

// The new content of a file, which replaces the old one only when it is complete.
// A plain file, or a name that does not exist yet, gets a new file written beside it: made for
// its owner alone and then given the old file's permission bits, or made as the system makes new
// files. commit() puts it in its place once its content is on the disk. Until then, and whenever
// anything fails, the old file stays as it was and the new one is removed; a signal that ends the
// program removes it too (see removeTemporaryFilesOnSignals). A symbolic link is followed and kept
// (outputTarget). A character device is written in place; anything else is refused before it is
// touched, as is a file that the user may not write.
class OutputFile {
public:
    static OutputFile create(const std::filesystem::path& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    void write(const char* data, std::size_t size) { file_.write(data, size); }
    // Closes the file and puts it in place. After a failure nothing of it is left.
    void commit();

private:
    OutputFile(OsFile file, std::filesystem::path temporary, std::filesystem::path target,
               PendingFile pending);
    void discard() noexcept;

    OsFile file_;
    PendingFile pending_;
    std::filesystem::path temporary_; // empty: written in place
    std::filesystem::path target_;
};

// Makes `bytes` the whole content of the file, as OutputFile does.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// The file that writing to `path` reaches, found as OutputFile finds it: the symbolic links at the
// end of the path followed, as many as the system follows, and only where the system's guard of
// shared folders would follow them (in a sticky folder that everybody may write, a link of the
// user's own or of the folder's owner). Raises EInOutError where the links refuse the writing:
// too many of them, or a link that may not be followed ("File access denied").
std::filesystem::path outputTarget(const std::filesystem::path& path);

// What tells an existing file apart from every other, whatever names it has.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file that `path` names, links followed; nothing where there is none.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// Removes from the folders that writing to `outputs` reaches the temporary files that writings
// left there more than a day ago: those of a program killed outright. Empty names, and outputs
// whose links refuse the writing, are passed over; nothing is reported.
void removeStaleTemporaryFiles(const std::vector<std::filesystem::path>& outputs);

// From now on a signal that would end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows
// the console's Ctrl+C, Ctrl+Break and its closing) first removes the temporary files being
// written, then ends it as the signal does: a shell shows 128 + the signal's number. A signal
// that the program was started to ignore stays ignored. A file grown past the size limit fails its
// writing with "I/O error 223" instead of ending the program (SIGXFSZ ignored). SIGKILL cannot be
// caught: what it interrupts, removeStaleTemporaryFiles finds later.
void removeTemporaryFilesOnSignals();

// How many files the program may have open at once; none where the system sets no such limit for
// it.
std::optional<int> openFileLimit();

} // namespace trasa
