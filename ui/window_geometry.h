#pragma once

#include <QPoint>
#include <QWidget>

namespace trasa {

// Places a window's frame at `frameTopLeft`. The window's size when this is called is the outer
// one: the frame's share comes off the client area, but never so much that the controls, with the
// margin they have at the top left, stop fitting. The frame stays inside the screen's available
// area: moved in where it would stick out, and shrunk to the area where it is larger, in which
// case the window shows part of its controls, in their positions, and scroll bars for the rest.
// Where the window system tells the frame only once the window is shown (X11), this is done again
// then.
void placeWindow(QWidget& window, QPoint frameTopLeft);

// Makes every label of the window as large as its text; a label that wraps its text keeps the box
// it was given.
void fitLabelsToText(QWidget& window);

} // namespace trasa
