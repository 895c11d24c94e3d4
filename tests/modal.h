#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Clicks `button` and, while the modal widget that it opens is up, hands that widget to `act`;
// whatever `act` leaves open is closed. `act` is not called when nothing modal opens.
inline void clickWithModal(QPushButton* button, const std::function<void(QWidget*)>& act) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&act] {
        act(QApplication::activeModalWidget());
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();
    });
    timer.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
}
