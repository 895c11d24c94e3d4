/*
 * On POSIX an Argument is the byte string main() receives, so nothing is converted here except the
 * text form, which is decoded as UTF-8.
 */
#include "arguments.h"

namespace trasa {

std::vector<Argument> systemArguments(int argc, char* argv[]) {
    return std::vector<Argument>(argv, argv + argc);
}

QString argumentText(const Argument& argument) {
    return QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size()));
}

std::string runtimeArgument(const Argument& argument) {
    return argument;
}

} // namespace trasa
