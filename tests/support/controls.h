#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace trasa::test {

// The control of `window` with the object name `name`; a test cannot go on without it.
template <typename Control> Control* control(const QObject& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no control %s", qPrintable(window.objectName()), name);
    return found;
}

} // namespace trasa::test
