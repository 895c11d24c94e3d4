#pragma once

#include <QPoint>
#include <QWidget>

// Places a window's frame at `frameTopLeft`. The stored size is the outer one: where the window
// system tells the frame's share before the window is shown, it comes off the client area, but
// never so much that the controls, with the margin they have at the top left, stop fitting.
void placeWindow(QWidget& window, QPoint frameTopLeft);

// Makes every label of the window as large as its text.
void fitLabelsToText(QWidget& window);
