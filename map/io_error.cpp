#include "io_error.h"

#include <new>
#include <utility>

namespace trasa {

EInOutError::EInOutError(int errorCode, std::string reason)
    : std::runtime_error(ioErrorMessage(errorCode)), errorCode_(errorCode),
      reason_(std::move(reason)) {}

std::string ioErrorMessage(int errorCode) {
    switch (static_cast<IoError>(errorCode)) {
    case IoError::FileNotFound:
        return "File not found";
    case IoError::PathNotFound:
        return "Invalid filename";
    case IoError::TooManyOpenFiles:
        return "Too many open files";
    case IoError::AccessDenied:
        return "File access denied";
    case IoError::DiskReadError:
        return "Read beyond end of file";
    case IoError::DiskWriteError:
        return "Disk full";
    case IoError::InvalidNumericFormat:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(errorCode);
    }
}

std::string errorText(std::string_view message) {
    std::string text(message);
    // Every byte of a character beyond ASCII sorts after the full stop, as the character does.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string errorText(const std::exception& error) {
    // What a failed allocation says of itself means nothing to the user.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return errorText("Nedostatek paměti");
    return errorText(error.what());
}

} // namespace trasa
