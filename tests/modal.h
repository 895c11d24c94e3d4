#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Calls `open` and, while the modal widget that it opens is up, hands that widget to `act`;
// whatever `act` leaves open is closed. `act` is not called when nothing modal opens.
inline void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&act] {
        act(QApplication::activeModalWidget());
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();
    });
    timer.start(0);
    open();
}

// Clicks `button`, handing the modal widget that it opens to `act`.
inline void clickWithModal(QPushButton* button, const std::function<void(QWidget*)>& act) {
    withModal([button] { QTest::mouseClick(button, Qt::LeftButton); }, act);
}
