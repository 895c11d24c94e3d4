#pragma once

#include <QWidget>

namespace trasa {

// Return, and Enter on the keypad, press the push button of `window` that has the focus, as Space
// does. No button becomes the window's default button, so Return elsewhere keeps its meaning.
void letReturnPressButtons(QWidget& window);

} // namespace trasa
