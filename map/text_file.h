#pragma once

#include "os_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trasa {

// Called before every text-file operation; a test throws from it to make that operation fail.
class IoProbe {
public:
    virtual ~IoProbe() = default;
    virtual void beforeOperation() = 0;
};

// The most bytes one line may take: its characters and the lone CRs dropped from it. No real map
// comes near it; it keeps an endless stream of CRs from holding the reader for good.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// A text file opened for reading, streamed through a buffer.
// A line ends at LF or CR LF; a CR not followed by LF is dropped. Byte 26 ends the text when it is
// the first byte of the file or the first byte after a line end.
class TextReader {
public:
    explicit TextReader(const std::filesystem::path& path, IoProbe* probe = nullptr);

    bool eof();
    // Reads the next line without its line end. A line longer than `limit` characters, or one that
    // takes more than kMaxLineBytes bytes, is not read whole: reading stops past the bound and the
    // result is false.
    bool readLine(std::string& line, std::size_t limit);
    // The file is released even when closing fails.
    void close();

private:
    int peek();
    void probe();

    OsFile file_;
    IoProbe* probe_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// A text file written anew, buffered; lines end with CR LF. It replaces the file of its name only
// when close() has written all of it (see OutputFile).
class TextWriter {
public:
    explicit TextWriter(const std::filesystem::path& path, IoProbe* probe = nullptr);

    void writeLine(std::string_view text);
    // Writes what is buffered, releases the file and puts it in place; after a failure the file
    // is released and the old one stays.
    void close();

private:
    void flush();
    void probe();

    OutputFile file_;
    IoProbe* probe_;
    std::string buffer_;
};

} // namespace trasa
