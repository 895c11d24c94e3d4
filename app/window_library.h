#pragma once

#include "command_line.h"

namespace trasa {

// Loads the window mode's library from beside the program (or from its private folder once
// installed) and runs the windows; argc and argv are those for Qt's application object. Returns
// the program's exit status.
int runWindowLibrary(int& argc, char** argv, const CommandLine& line);

} // namespace trasa
