#include "picture_window.h"

#include "cell_codes.h"
#include "picture_menu.h"
#include "return_key.h"
#include "ui_picture_window.h"
#include "window_geometry.h"

#include <QKeyEvent>

#include <algorithm>

namespace trasa {

namespace {

// Each circle of the legend and the label beside it take their colour and text from the cell
// table.
void fillLegend(Ui::PictureWindow& form) {
    const auto show = [](char byte, Circle& circle, QLabel& label) {
        const CellCode& cell = *findCellCode(byte);
        circle.setBrushColor(QColor(cell.colour->red, cell.colour->green, cell.colour->blue));
        label.setText(QString::fromUtf8(cell.text));
        circle.setAccessibleName(label.text());
    };
    show(code::NoRoad, *form.Shape1, *form.lbNeni);
    show(code::Road, *form.Shape3, *form.lbSilnice);
    show(code::Route, *form.Shape2, *form.lbBezpecna);
    show(code::Driven, *form.Shape4, *form.lbProjeta);
    show(code::Goal, *form.Shape6, *form.lbCil);
    show(code::GoalEntry, *form.Shape5, *form.lbMisto);
}

} // namespace

PictureWindow::PictureWindow(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PictureWindow>()) {
    ui_->setupUi(this);
    reportHeight_ = ui_->lbTrasa->height();
    // A main window's frame, with minimise and maximise buttons, rather than a dialog's.
    setWindowFlags(Qt::Window);
    fillLegend(*ui_);
    fitLabelsToText(*this);
    letReturnPressButtons(*this);
    placeWindow(*this, {226, 126});
    installPictureMenu(*ui_->Image1);
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button1); });
}

PictureWindow::~PictureWindow() = default;

ImageView& PictureWindow::picture() {
    return *ui_->Image1;
}

void PictureWindow::Button1Click(QObject* /*Sender*/) {
    close();
}

void PictureWindow::setRouteReport(const QString& report, int mapFindings) {
    QLabel& label = *ui_->lbTrasa;
    if (mapFindings == 0)
        label.setText(report);
    else
        label.setText(report +
                      QStringLiteral("\nUpozornění k mapě: %1 (podtržená místa ve výpisu mapy).")
                          .arg(mapFindings));
    // The findings line may need more than the box as drawn; the free space below takes it.
    label.resize(label.width(), std::max(reportHeight_, label.heightForWidth(label.width())));
    describeRun();
}

// A screen reader learns the run from the picture's description and hears the report as the
// window opens, with the focus on "Zavřít"; Qt offers no announcement of its own here.
void PictureWindow::describeRun() {
    const QString report = ui_->lbTrasa->text();
    ui_->lbTrasa->setAccessibleName(report);
    const auto painted = ui_->Image1->paintedCells();
    const int width = painted ? painted->width : 0;
    ui_->Image1->setAccessibleDescription(QStringLiteral("Obrázek %1 × %1 buněk. ").arg(width) +
                                          report);
    setAccessibleDescription(report);
    ui_->Button1->setAccessibleDescription(report);
}

// Every opening starts on "Zavřít", which tells the report; Tab leads on to the picture, the one
// other control that takes the focus.
void PictureWindow::showEvent(QShowEvent* event) {
    ui_->Button1->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// The window has no cancel button, so Esc does not close it.
void PictureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        QDialog::keyPressEvent(event);
}

} // namespace trasa
