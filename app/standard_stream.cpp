#include "standard_stream.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#include <QString>

#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace trasa {

namespace {

#ifdef _WIN32
// Returns the system's reason when the write fails.
std::string writeAll(StandardStream::Channel channel, const std::string& text) {
    const HANDLE handle = GetStdHandle(
        channel == StandardStream::Channel::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return {};
    DWORD mode = 0;
    BOOL written = FALSE;
    DWORD count = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = QString::fromStdString(text).toStdWString();
        written =
            WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &count, nullptr);
    } else {
        written = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &count, nullptr);
    }
    if (!written)
        return std::system_category().message(static_cast<int>(GetLastError()));
    return {};
}
#else
std::string writeAll(StandardStream::Channel channel, const std::string& text) {
    std::FILE* file = channel == StandardStream::Channel::Output ? stdout : stderr;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0)
        return {};
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(file);
    return std::generic_category().message(error);
}
#endif

} // namespace

std::string StandardStream::failure() {
    stream_.flush();
    return buffer_.failure();
}

StandardStream::Buffer::Buffer(Channel channel)
    : channel_(channel), closed_(holdIfClosed(channel)) {}

std::string StandardStream::Buffer::failure() const {
    const std::string name =
        channel_ == Channel::Output ? "standardní výstup" : "standardní chybový výstup";
    if (closed_ && wroteToClosed_)
        return name + " je zavřený";
    return failure_.empty() ? std::string() : name + ": " + failure_;
}

StandardStream::Buffer::~Buffer() {
    sync();
}

StandardStream::Buffer::int_type StandardStream::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize StandardStream::Buffer::xsputn(const char* text, std::streamsize size) {
    pending_.append(text, static_cast<std::size_t>(size));
    return size;
}

int StandardStream::Buffer::sync() {
    if (pending_.empty())
        return 0;
    if (closed_) {
        // There is nothing to write to.
        pending_.clear();
        wroteToClosed_ = true;
        return -1;
    }
    std::string reason = writeAll(channel_, pending_);
    pending_.clear();
    if (reason.empty())
        return 0;
    if (failure_.empty())
        failure_ = std::move(reason);
    return -1;
}

} // namespace trasa
