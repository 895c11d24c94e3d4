/*
 * Turns a plain Return press on a push button into a click, through one event filter that the
 * window's buttons share.
 */
#include "return_key.h"

#include <QKeyEvent>
#include <QPushButton>

namespace trasa {

namespace {

class ReturnPressesButton : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isReturnPress(*event))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holding the key down presses the button once.
        if (!key->isAutoRepeat())
            static_cast<QPushButton*>(watched)->click();
        // Auto-repeats are swallowed too.
        return true;
    }
};

} // namespace

bool isReturnPress(const QEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that flag is masked out first.
    return isReturn && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void letReturnPressButtons(QWidget& window) {
    auto* filter = new ReturnPressesButton(&window);
    // Only push buttons get the filter, which its cast relies on; buttons created later are not
    // covered.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

} // namespace trasa

#include "return_key.moc"
