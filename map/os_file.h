#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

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
// anything fails, the old file stays as it was and the new one is removed. A symbolic link is
// followed and kept. A character device is written in place; anything else is refused before it
// is touched, as is a file that the user may not write.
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
    OutputFile(OsFile file, std::filesystem::path temporary, std::filesystem::path target);
    void discard() noexcept;

    OsFile file_;
    std::filesystem::path temporary_; // empty: written in place
    std::filesystem::path target_;
};

// Makes `bytes` the whole content of the file, as OutputFile does.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace trasa
