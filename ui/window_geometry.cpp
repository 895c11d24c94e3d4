#include "window_geometry.h"

#include "cut_window_scroll.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace trasa {

namespace {

// The client size that holds the controls with the margin they have at the top left.
QSize holdingControls(const QWidget& window) {
    const QRect controls = window.childrenRect();
    return {controls.right() + 1 + controls.left(), controls.bottom() + 1 + controls.top()};
}

// `wanted` moved and shrunk into `area`.
QRect inside(QRect wanted, const QRect& area) {
    wanted.setSize(wanted.size().boundedTo(area.size()));
    wanted.moveTo(std::clamp(wanted.x(), area.x(), area.x() + area.width() - wanted.width()),
                  std::clamp(wanted.y(), area.y(), area.y() + area.height() - wanted.height()));
    return wanted;
}

// The screen's available area. At a fractional scale the frame's width is known only rounded to
// whole pixels, so a pixel of it may lie beyond the area; the area then loses that pixel.
QRect availableArea(const QWidget& window) {
    const QScreen& screen = *window.screen();
    const qreal scale = window.devicePixelRatioF();
    const int slack = scale == std::floor(scale) ? 0 : 1;
    return screen.availableGeometry().adjusted(0, 0, -slack, -slack);
}

// Gives the window's frame the size `outer` at `frameTopLeft`, as far as the controls, which
// need the client size `content`, and the screen let it.
void fit(QWidget& window, QPoint frameTopLeft, QSize outer, QSize content) {
    const QMargins margins = window.windowHandle()->frameMargins();
    const QSize client = outer.shrunkBy(margins).expandedTo(content);
    const QRect frame = inside({frameTopLeft, client.grownBy(margins)}, availableArea(window));
    window.resize(frame.size().shrunkBy(margins));
    // A window manager takes a move to where the frame already is as one by the frame's width.
    if (window.pos() != frame.topLeft())
        window.move(frame.topLeft());
}

// Where the window system tells the frame only some time after the window is shown (X11 with a
// window manager), places the window again once the frame is known. The window manager's
// reparenting and placing reach the window as its move, resize and expose events; each is a
// moment to look. Without a window manager the frame never comes, and the watch costs nothing.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget& window, QPoint frameTopLeft, QSize outer, QSize content)
        : QObject(&window), window_(window), frameTopLeft_(frameTopLeft), outer_(outer),
          content_(content), margins_(window.windowHandle()->frameMargins()) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            // Until the window is mapped, the margins Qt reports are no frame's.
            if (window_.windowHandle()->isExposed() &&
                window_.windowHandle()->frameMargins() != margins_) {
                // Placed once the event is done with: a resize inside the window's own resize
                // event is lost.
                window_.windowHandle()->removeEventFilter(this);
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        fit(window_, frameTopLeft_, outer_, content_);
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& window_;
    QPoint frameTopLeft_;
    QSize outer_;
    QSize content_;
    QMargins margins_;
};

} // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
    const QSize outer = window.size();
    const QSize content = holdingControls(window);
    new CutWindowScroll(window, content);
    window.winId();
    fit(window, frameTopLeft, outer, content);
    new FrameWatcher(window, frameTopLeft, outer, content);
}

void fitLabelsToText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->wordWrap())
            label->adjustSize();
    }
}

} // namespace trasa
