#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace trasa {

// One argument exactly as the system passes it: bytes on POSIX, UTF-16 on Windows.
using Argument = std::filesystem::path::string_type;

// The program's arguments exactly as the system passes them, the program's name first.
std::vector<Argument> systemArguments(int argc, char* argv[]);

// The argument as text, for messages and for the options that are words.
QString argumentText(const Argument& argument);

// The argument as the C runtime hands it to main(), which is how Qt reads its own options.
std::string runtimeArgument(const Argument& argument);

} // namespace trasa
