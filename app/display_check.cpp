/*
 * Judges from the environment and Qt's options, before Qt starts, whether a display is worth
 * trying. It first settles the platform list and whether an X display is named, with the options
 * overriding the environment, and then looks for one platform that could work.
 */
#include "display_check.h"

#include <QString>
#include <QStringList>

namespace trasa {

namespace {

// The option's name with one dash, as Qt reads it.
QString nameOf(const QtOption& option) {
    const QString name = argumentText(option.option);
    return name.startsWith(QStringLiteral("--")) ? name.mid(1) : name;
}

} // namespace

bool displayMayOpen(const std::vector<QtOption>& qtOptions,
                    const QProcessEnvironment& environment) {
    QString platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // A DISPLAY that is set but empty counts as not named.
    bool xDisplay = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    for (const QtOption& option : qtOptions) {
        const QString name = nameOf(option);
        if (name == QStringLiteral("-platform") && option.value)
            platforms = argumentText(*option.value);
        else if (name == QStringLiteral("-display"))
            xDisplay = true;
    }
    if (platforms.isEmpty()) {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
        return true;
#else
        return xDisplay || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
#endif
    }
    // Qt tries the platforms of a list in turn.
    for (const QString& platform : platforms.split(u';')) {
        // Parameters after a colon are cut off before comparing. One platform other than xcb is
        // enough: "xcb;offscreen" gives true even without an X display.
        if (platform.section(u':', 0, 0) != QStringLiteral("xcb") || xDisplay)
            return true;
    }
    return false;
}

} // namespace trasa
