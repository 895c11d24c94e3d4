#pragma once

#include "command_line.h"

namespace trasa {

class MainWindow;
class PictureWindow;

// The program's two windows by the names of its design, set once when the windows open.
extern MainWindow* Form1;
extern PictureWindow* Form2;

} // namespace trasa

// The window mode lives in a library of its own, so that the modes without windows never load Qt
// Widgets. The program finds this entry point by name; argc and argv are those for Qt's
// application object.
extern "C" int trasaShowWindows(int* argc, char** argv, const trasa::CommandLine* line);
inline constexpr const char* kShowWindowsEntry = "trasaShowWindows";
using ShowWindowsEntry = int (*)(int*, char**, const trasa::CommandLine*);
