#pragma once

#include <QTest>
#include <QtGlobal>

// Whether a case that needs what only root may do (device nodes, mounts) has to run: CI sets
// TRASA_REQUIRE_PRIVILEGED, as it runs the tests as root, so that a broken set-up fails there
// instead of skipping unseen.
inline bool privilegedRequired() {
    return qEnvironmentVariableIsSet("TRASA_REQUIRE_PRIVILEGED");
}

// Skips a case that this process lacks the rights for, or fails it where they are required.
#define SKIP_UNPRIVILEGED(reason)                                                                  \
    do {                                                                                           \
        if (privilegedRequired())                                                                  \
            QFAIL(reason " (TRASA_REQUIRE_PRIVILEGED is set)");                                    \
        QSKIP(reason);                                                                             \
    } while (false)
