#pragma once

#include <stdexcept>
#include <string>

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

} // namespace trasa
