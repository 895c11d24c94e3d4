#include "arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace trasa {

std::vector<Argument> systemArguments(int /*argc*/, char* /*argv*/[]) {
    // argv holds the arguments in the ANSI code page, which loses what it cannot show.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<Argument> arguments(wide, wide + (wide ? count : 0));
    LocalFree(wide);
    return arguments;
}

QString argumentText(const Argument& argument) {
    return QString::fromStdWString(argument);
}

std::string runtimeArgument(const Argument& argument) {
    return QString::fromStdWString(argument).toLocal8Bit().toStdString();
}

} // namespace trasa
