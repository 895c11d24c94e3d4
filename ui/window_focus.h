#pragma once

#include <QObject>

namespace trasa {

// Keeps the keyboard with the program's windows where no window manager does it:
// - when a modal window (a dialog, an error box, the picture window) closes, the window below it
//   becomes active again, so that its focused control has the keyboard;
// - when the user turns to a window that a minimised modal window blocks, the modal window comes
//   back, since it is the only one that can answer.
class WindowFocus : public QObject {
    Q_OBJECT

public:
    explicit WindowFocus(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWindowChanged();
};

} // namespace trasa
