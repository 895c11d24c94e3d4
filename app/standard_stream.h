#pragma once

#include "console.h"

#include <ostream>
#include <streambuf>
#include <string>

namespace trasa {

// Standard output or standard error as a stream that keeps going when the system refuses a write:
// the first failure is remembered for the end of the run, which still finishes its files. On
// Windows a console gets the text as UTF-16 and a file or a pipe gets UTF-8.
class StandardStream {
public:
    using Channel = StandardChannel;

    explicit StandardStream(Channel channel) : buffer_(channel) {}
    StandardStream(const StandardStream&) = delete;
    StandardStream& operator=(const StandardStream&) = delete;

    std::ostream& stream() { return stream_; }

    // Writes what is pending; what failed, for the end of the run ("standardní výstup: " and the
    // reason of the first failed write, or "standardní výstup je zavřený"), empty when nothing
    // failed.
    std::string failure();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(Channel channel);
        ~Buffer() override;
        std::string failure() const;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize size) override;
        int sync() override;

    private:
        Channel channel_;
        bool closed_;
        bool wroteToClosed_ = false;
        std::string pending_;
        std::string failure_;
    };

    Buffer buffer_;
    std::ostream stream_{&buffer_};
};

} // namespace trasa
