#pragma once

namespace trasa {

// Tells assistive technology what the program's own widgets are: the main window a window, the
// picture and the legend circles graphics. Qt's own widgets need no help.
void installAccessibleRoles();

} // namespace trasa
