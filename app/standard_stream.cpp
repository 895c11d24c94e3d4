/*
 * Gathers text in pending_ and passes it to writeStandard in one piece at each flush. A refused
 * write is remembered and its text dropped, so the program can go on and ask failure() at the end.
 */
#include "standard_stream.h"

#include <utility>

namespace trasa {

std::string StandardStream::failure() {
    stream_.flush();
    return buffer_.failure();
}

StandardStream::Buffer::Buffer(Channel channel)
    : channel_(channel), closed_(holdIfClosed(channel)) {}

std::string StandardStream::Buffer::failure() const {
    const std::string name =
        channel_ == Channel::Output ? "standardní výstup" : "standardní chybový výstup";
    // A closed channel is a failure only once text was meant for it.
    if (closed_ && wroteToClosed_)
        return name + " je zavřený";
    return failure_.empty() ? std::string() : name + ": " + failure_;
}

StandardStream::Buffer::~Buffer() {
    // Writes text that was never flushed; a failure at this point can no longer be asked for.
    sync();
}

StandardStream::Buffer::int_type StandardStream::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        pending_ += traits_type::to_char_type(c);
    // The result must differ from eof, which would tell the stream that the write failed.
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
    std::string reason = writeStandard(channel_, pending_);
    pending_.clear();
    if (reason.empty())
        return 0;
    if (failure_.empty())
        failure_ = std::move(reason);
    // On a flush this makes the ostream set badbit, and it then skips later output.
    return -1;
}

} // namespace trasa
