#include "transient_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#ifdef TRASA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace trasa {

namespace {

#ifdef TRASA_HAVE_XCB
// Qt's X11 backend names the owner only of dialogs, and clears it whenever it shows another
// window, so it is named here once the window is up.
class X11Owner : public QObject {
    Q_OBJECT

public:
    X11Owner(QWidget& window, const QWidget& owner) : QObject(&window), owner_(&owner) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this,
                               [this, window = static_cast<QWidget*>(watched)] { name(*window); });
        return false;
    }

private:
    void name(QWidget& window) const {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !owner_)
            return;
        const auto ownerId = static_cast<xcb_window_t>(owner_->winId());
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
        xcb_flush(x11->connection());
    }

    QPointer<const QWidget> owner_;
};
#endif

} // namespace

void keepOver(QWidget& window, const QWidget& owner) {
    window.windowHandle()->setTransientParent(owner.windowHandle());
#ifdef TRASA_HAVE_XCB
    new X11Owner(window, owner);
#endif
}

} // namespace trasa

#include "transient_window.moc"
