#pragma once

#include "command_line.h"

namespace trasa {

// Loads the window mode's library from beside the program (or from its private folder once
// installed) and runs the windows. Returns the program's exit status.
int showWindows(int& argc, char** argv, const CommandLine& line);

} // namespace trasa
