#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace trasa {

// Takes a local file dropped anywhere on a window and hands it on; of several files the first
// counts. Other drops of addresses are refused; plain text still goes where a control takes it.
class FileDrop : public QObject {
    Q_OBJECT

public:
    FileDrop(QWidget& window, std::function<void(const QString&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> dropped_;
};

} // namespace trasa
