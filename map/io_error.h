#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace trasa {

// The error codes that the program gives by itself: the Windows system's codes that errno values
// become, and the runtime's codes of its own messages. On Windows the system's other codes pass
// through unnamed.
enum class IoError : int {
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    GeneralFailure = 31,
    SharingViolation = 32,
    FileExists = 80,
    InvalidParameter = 87,
    DiskReadError = 100,
    DiskWriteError = 101,
    InvalidNumericFormat = 106,
    DiskFull = 112,
    NameTooLong = 206,
    FileTooLarge = 223,
    DeviceError = 1117,
    NameNotResolved = 1921,
};

// A failed file operation, with its Windows-style system error code.
class EInOutError : public std::runtime_error {
public:
    // `reason`: the system's own words for the failure; empty where the program refused by itself.
    explicit EInOutError(int errorCode, std::string reason = {});
    explicit EInOutError(IoError error, std::string reason = {})
        : EInOutError(static_cast<int>(error), std::move(reason)) {}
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
