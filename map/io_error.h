#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace trasa {

// A failed file operation, with its Windows-style system error code.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int errorCode);
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// The text shown for a system error code.
std::string ioErrorMessage(int errorCode);

// A failure's message as it is reported (UTF-8): a full stop is appended when the last character
// sorts after one.
std::string errorText(std::string_view message);

} // namespace trasa
