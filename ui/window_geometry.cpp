#include "window_geometry.h"

#include <QEvent>
#include <QLabel>
#include <QWindow>

namespace trasa {

namespace {

// The client size at which the frame has `outer` as its size, but never so small that the controls,
// with the margin they have at the top left, stop fitting.
QSize clientSizeFor(const QWidget& window, QSize outer) {
    const QRect controls = window.childrenRect();
    const QSize holdingControls(controls.right() + 1 + controls.left(),
                                controls.bottom() + 1 + controls.top());
    return outer.shrunkBy(window.windowHandle()->frameMargins()).expandedTo(holdingControls);
}

// Where the window system tells the frame only once the window is shown (X11 with a window
// manager), corrects the size when the frame first becomes known.
class FrameWatcher : public QObject {
    Q_OBJECT

public:
    FrameWatcher(QWidget& window, QSize outer)
        : QObject(&window), outer_(outer), margins_(window.windowHandle()->frameMargins()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto& window = *static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        if (window.windowHandle()->frameMargins() == margins_)
            return false;
        window.resize(clientSizeFor(window, outer_));
        window.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QSize outer_;
    QMargins margins_;
};

} // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
    const QSize outer = window.size();
    window.move(frameTopLeft);
    window.winId();
    window.resize(clientSizeFor(window, outer));
    window.installEventFilter(new FrameWatcher(window, outer));
}

void fitLabelsToText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->wordWrap())
            label->adjustSize();
    }
}

} // namespace trasa

#include "window_geometry.moc"
