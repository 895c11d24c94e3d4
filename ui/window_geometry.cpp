#include "window_geometry.h"

#include "cut_window_scroll.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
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
// window manager), places the window again once the frame is known. Without a window manager
// the frame never comes, so the watch ends after a while.
class FrameWatcher : public QObject {
    Q_OBJECT

public:
    FrameWatcher(QWidget& window, QPoint frameTopLeft, QSize outer, QSize content)
        : QObject(&window), window_(window), frameTopLeft_(frameTopLeft), outer_(outer),
          content_(content), margins_(window.windowHandle()->frameMargins()) {
        window.installEventFilter(this);
        timer_.setInterval(kPollMs);
        connect(&timer_, &QTimer::timeout, this, &FrameWatcher::look);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            shownFor_.start();
            timer_.start();
        }
        return false;
    }

private:
    static constexpr int kPollMs = 20;
    static constexpr int kWaitMs = 3000;

    void look() {
        const bool known = window_.windowHandle()->frameMargins() != margins_;
        if (known)
            fit(window_, frameTopLeft_, outer_, content_);
        if (known || shownFor_.hasExpired(kWaitMs))
            deleteLater();
    }

    QWidget& window_;
    QPoint frameTopLeft_;
    QSize outer_;
    QSize content_;
    QMargins margins_;
    QTimer timer_;
    QElapsedTimer shownFor_;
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

#include "window_geometry.moc"
