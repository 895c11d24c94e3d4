#pragma once

#include "image_view.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PictureWindow;
}

namespace trasa {

// The map picture window "Form2": the painted grid in Image1 beside the legend of its colours;
// Button1 "Zavřít" closes it.
class PictureWindow : public QDialog {
    Q_OBJECT

public:
    explicit PictureWindow(QWidget* parent = nullptr);
    ~PictureWindow() override;

    // Image1, which the main window paints the map on.
    ImageView& picture();

    void Button1Click(QObject* Sender);

    // The route report of the run whose picture is shown, under "Zavřít", and a line on the
    // map's findings when it has any.
    void setRouteReport(const QString& report, int mapFindings = 0);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void describeRun();

    std::unique_ptr<Ui::PictureWindow> ui_;
    int reportHeight_; // lbTrasa's as drawn, enough for every report without the findings line
};

} // namespace trasa
