#pragma once

#include "command_line.h"

#include <QProcessEnvironment>

#include <vector>

namespace trasa {

// What the program says when the windows cannot open a display.
inline constexpr char kNoDisplayMessage[] =
    "trasa: nelze otevřít displej; bez oken běží --batch (viz trasa --help).";

// Whether the windows can hope to open a display with these Qt options and this environment.
// False only where Qt would surely fail: a platform that needs an X display (on Linux the default,
// unless a Wayland display is named) with no display named anywhere. Other failures show only
// when Qt tries.
bool displayMayOpen(const std::vector<QtOption>& qtOptions, const QProcessEnvironment& environment);

} // namespace trasa
