#pragma once

#include <cstddef>
#include <filesystem>

namespace trasa {

// An open file of the operating system. Every failure is raised as EInOutError; the handle is
// released by close() or, without reporting, by the destructor.
class OsFile {
public:
    // The file must exist and be neither a folder, a FIFO nor a socket; the opening never waits.
    static OsFile openForReading(const std::filesystem::path& path);
    // Creates the file empty, replacing one of the same name. Only a plain file or a character
    // device is taken, and the opening never waits.
    static OsFile createForWriting(const std::filesystem::path& path);

    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile();

    // Returns 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    void write(const char* data, std::size_t size);
    // Releases the handle even when the system reports a failure.
    void close();
    bool isOpen() const { return handle_ >= 0; }

private:
    explicit OsFile(int handle) : handle_(handle) {}
    int handle_ = -1;
};

// Whether the program's standard error is shown on a terminal, where a line may be redrawn.
bool standardErrorIsTerminal();

} // namespace trasa
