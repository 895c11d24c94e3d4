/*
 * Streams text through 64 KiB buffers. The reader's unread bytes lie between pos_ and end_, and
 * peek refills the buffer when the two meet; the writer gathers lines and passes them on when the
 * buffer is full or at close. The probe runs ahead of each opening, reading, writing and closing
 * call, so a throw from it comes before that call has changed anything in the text.
 */
#include "text_file.h"

#include <algorithm>

namespace trasa {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kEndOfText = 26;

template <typename File>
File openProbed(IoProbe* probe, File (*open)(const std::filesystem::path&),
                const std::filesystem::path& path) {
    if (probe)
        probe->beforeOperation();
    return open(path);
}
} // namespace

TextReader::TextReader(const std::filesystem::path& path, IoProbe* probe)
    : file_(openProbed(probe, &OsFile::openForReading, path)), probe_(probe), buffer_(kBufferSize) {
}

void TextReader::probe() {
    if (probe_)
        probe_->beforeOperation();
}

int TextReader::peek() {
    if (pos_ == end_) {
        end_ = file_.read(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (end_ == 0)
            return -1;
    }
    // Through unsigned char, byte 255 comes out as 255 and not as -1, which means the end.
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::eof() {
    probe();
    // Only called between lines, so a byte 26 here stands at the start of a line.
    const int c = peek();
    return c < 0 || c == kEndOfText;
}

bool TextReader::readLine(std::string& line, std::size_t limit) {
    probe();
    line.clear();
    std::size_t dropped = 0;
    while (peek() >= 0) {
        // Take the run of characters up to the next CR or LF in the buffer at once.
        const char* const begin = buffer_.data() + pos_;
        const char* const stop = buffer_.data() + end_;
        const char* const lineEnd =
            std::find_if(begin, stop, [](char c) { return c == '\n' || c == '\r'; });
        const auto run = static_cast<std::size_t>(lineEnd - begin);
        // One more than the tighter bound still allows. With limit 3, room starts at 4: three
        // characters before the LF fit, a fourth makes run reach room and the line is refused.
        const std::size_t room = std::min(limit + 1, kMaxLineBytes + 1 - dropped) - line.size();
        if (run >= room) {
            line.append(begin, room);
            pos_ += room;
            return false;
        }
        line.append(begin, run);
        pos_ += run;
        // The buffer ran out within the line; peek refills it and the same line goes on.
        if (lineEnd == stop)
            continue;
        ++pos_;
        if (*lineEnd == '\n')
            return true;
        // peek may refill the buffer, so a CR LF split between two reads is still one line end.
        // lineEnd is stale after this call.
        if (peek() == '\n') {
            ++pos_;
            return true;
        }
        // A CR not followed by LF is dropped, but counts towards the line's bytes.
        if (line.size() + ++dropped > kMaxLineBytes)
            return false;
    }
    // The file ended without a line end; what was gathered counts as the last line.
    return true;
}

void TextReader::close() {
    // The local owns the file from here on, so a throw from the probe releases it too.
    OsFile file = std::move(file_);
    probe();
    file.close();
}

TextWriter::TextWriter(const std::filesystem::path& path, IoProbe* probe)
    : file_(openProbed(probe, &OutputFile::create, path)), probe_(probe) {
    buffer_.reserve(kBufferSize);
}

void TextWriter::probe() {
    if (probe_)
        probe_->beforeOperation();
}

void TextWriter::flush() {
    file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void TextWriter::writeLine(std::string_view text) {
    probe();
    buffer_.append(text);
    buffer_.push_back('\r');
    buffer_.push_back('\n');
    if (buffer_.size() >= kBufferSize)
        flush();
}

void TextWriter::close() {
    OutputFile file = std::move(file_);
    probe();
    file.write(buffer_.data(), buffer_.size());
    file.commit();
}

} // namespace trasa
