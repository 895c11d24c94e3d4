#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Calls `open` and, while the modal widget that it opens is up, hands that widget to `act`;
// whatever `act` leaves open is closed. Returns whether a modal widget opened: `act` is called only
// while the event loop of one runs.
inline bool runWithModal(const std::function<void()>& open,
                         const std::function<void(QWidget*)>& act) {
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&act, &opened] {
        opened = QApplication::activeModalWidget() != nullptr;
        act(QApplication::activeModalWidget());
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();
    });
    timer.start(0);
    open();
    return opened;
}

// As runWithModal, where `open` must open a modal widget: the test fails when none opens, so that
// the checks made inside `act` cannot pass unseen.
inline void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    if (!runWithModal(open, act))
        QTest::qFail("nothing modal opened", __FILE__, __LINE__);
}

// Clicks `button`, handing the modal widget that it opens to `act`.
inline void clickWithModal(QPushButton* button, const std::function<void(QWidget*)>& act) {
    withModal([button] { QTest::mouseClick(button, Qt::LeftButton); }, act);
}
