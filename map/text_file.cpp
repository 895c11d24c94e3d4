#include "text_file.h"

namespace trasa {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kEndOfText = 26;

OsFile openProbed(IoProbe* probe, const std::filesystem::path& path, bool forWriting) {
    if (probe)
        probe->beforeOperation();
    return forWriting ? OsFile::createForWriting(path) : OsFile::openForReading(path);
}
} // namespace

TextReader::TextReader(const std::filesystem::path& path, IoProbe* probe)
    : file_(openProbed(probe, path, false)), probe_(probe), buffer_(kBufferSize) {}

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
    for (int c = peek(); c >= 0; c = peek()) {
        ++pos_;
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (peek() == '\n') {
                ++pos_;
                return true;
            }
            continue;
        }
        line.push_back(static_cast<char>(c));
        if (line.size() > limit)
            return false;
    }
    return true;
}

void TextReader::close() {
    OsFile file = std::move(file_);
    probe();
    file.close();
}

TextWriter::TextWriter(const std::filesystem::path& path, IoProbe* probe)
    : file_(openProbed(probe, path, true)), probe_(probe) {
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
    buffer_.append("\r\n");
    if (buffer_.size() >= kBufferSize)
        flush();
}

void TextWriter::close() {
    OsFile file = std::move(file_);
    probe();
    file.write(buffer_.data(), buffer_.size());
    file.close();
}

} // namespace trasa
