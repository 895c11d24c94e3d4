#pragma once

#include "ui_picture_window.h"

#include <QDialog>

namespace trasa {

// The map picture window: the painted grid in Image1 beside the legend of its colours.
class PictureWindow : public QDialog, public Ui::PictureWindow {
    Q_OBJECT

public:
    explicit PictureWindow(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);

    // The route report of the run whose picture is shown, under "Zavřít".
    void setRouteReport(const QString& report);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern PictureWindow* Form2;

} // namespace trasa
