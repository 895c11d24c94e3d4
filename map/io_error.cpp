#include "io_error.h"

#include <new>
#include <utility>

namespace trasa {

EInOutError::EInOutError(int errorCode, std::string reason)
    : std::runtime_error(ioErrorMessage(errorCode)), errorCode_(errorCode),
      reason_(std::move(reason)) {}

std::string ioErrorMessage(int errorCode) {
    switch (errorCode) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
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
