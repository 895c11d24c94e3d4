#include "window_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace trasa {

namespace {

// The window of the program whose window system's window is `window`.
QWidget* widgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (window && widget->windowHandle() == window)
            return widget;
    return nullptr;
}

// Where the keyboard goes back to once `closed` is gone: the modal window still open, otherwise
// the window that `closed` stood over.
QWidget* nextActive(const QWidget& closed) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (const QWidget* parent = closed.parentWidget())
        return parent->window();
    return closed.windowHandle() ? widgetOf(closed.windowHandle()->transientParent()) : nullptr;
}

} // namespace

WindowFocus::WindowFocus(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowFocus::focusWindowChanged);
}

bool WindowFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    const auto* closed = static_cast<QWidget*>(watched);
    if (!closed->isWindow() || !closed->isModal())
        return false;
    // Once the window is unmapped; before that the window system would hand the focus back to it.
    QTimer::singleShot(0, this, [next = QPointer<QWidget>(nextActive(*closed))] {
        if (next && next->isVisible() && !next->isActiveWindow())
            next->activateWindow();
    });
    return false;
}

void WindowFocus::focusWindowChanged() {
    QWidget* modal = QApplication::activeModalWidget();
    const QWindow* focused = QGuiApplication::focusWindow();
    if (!modal || !modal->isMinimized() || !focused || focused->type() != Qt::Window)
        return;
    modal->showNormal();
    modal->raise();
    modal->activateWindow();
}

} // namespace trasa
