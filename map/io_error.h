#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trasa {

// A failed file operation, with its Windows-style system error code.
class EInOutError : public std::runtime_error {
public:
    // `reason`: the system's own words for the failure; empty where the program refused by itself.
    explicit EInOutError(int errorCode, std::string reason = {});
    int errorCode() const { return errorCode_; }
    const std::string& reason() const { return reason_; }

private:
    int errorCode_;
    std::string reason_;
};

// The text shown for a system error code.
std::string ioErrorMessage(int errorCode);

// A failure's message as it is reported (UTF-8): a full stop is appended when the last character
// sorts after one.
std::string errorText(std::string_view message);

// A failure as it is reported: its message, or "Nedostatek paměti." for a failed allocation.
std::string errorText(const std::exception& error);

} // namespace trasa
