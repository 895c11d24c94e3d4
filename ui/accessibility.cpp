#include "accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace trasa {

namespace {

QAccessibleInterface* roleOf(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // A plain QWidget counts as a mere filler: the main window is one, and so are the picture and
    // the circles, which draw themselves, too.
    if (className == QLatin1String("trasa::MainWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("trasa::ImageView") ||
        className == QLatin1String("trasa::MagnifiedImage") ||
        className == QLatin1String("trasa::Circle"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // A bevel only draws a box around controls that are not its own; Qt would call it a frame,
    // which a screen reader takes for a window.
    if (className == QLatin1String("QFrame") && widget->children().isEmpty())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void installAccessibleRoles() {
    QAccessible::installFactory(roleOf);
}

} // namespace trasa
