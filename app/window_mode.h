#pragma once

#include "command_line.h"

namespace trasa {

class MainWindow;
class PictureWindow;

// The program's two windows by the names of its design, set once when the windows open.
extern MainWindow* Form1;
extern PictureWindow* Form2;

// The window mode: the application object, both windows and the message loop. argc and argv are
// those for Qt's application object. Returns the program's exit status.
int runWindows(int& argc, char** argv, const CommandLine& line);

} // namespace trasa
