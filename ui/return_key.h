#pragma once

#include <QWidget>

class QEvent;

namespace trasa {

// Whether `event` is a press of Return, or of Enter on the keypad, without Shift, Ctrl or Alt.
bool isReturnPress(const QEvent& event);

// Return, and Enter on the keypad, press the push button of `window` that has the focus, as Space
// does. No button becomes the window's default button, so Return elsewhere keeps its meaning.
void letReturnPressButtons(QWidget& window);

} // namespace trasa
