#include "main_window.h"

#include "application.h"
#include "file_drop.h"
#include "file_names.h"
#include "move_list.h"
#include "painting.h"
#include "picture_window.h"
#include "return_key.h"
#include "route_report.h"
#include "run.h"
#include "window_geometry.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

#include <string_view>

namespace trasa {

MainWindow* Form1 = nullptr;

namespace {

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// Labels are as large as their captions.
void setCaption(QLabel& label, const QString& caption) {
    label.setText(caption);
    label.adjustSize();
}

void setTextColour(QPlainTextEdit& memo, const QColor& colour) {
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Text, colour);
    memo.setPalette(palette);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    fitLabelsToText(*this);
    letReturnPressButtons(*this);

    placeWindow(*this, {158, 145});
    new FileDrop(*this, [this](const QString& file) { confirmFiles(file, {}); });

    connect(btFont, &QPushButton::clicked, this, [this] { btFontClick(btFont); });
    connect(btJinaMapa, &QPushButton::clicked, this, [this] { btJinaMapaClick(btJinaMapa); });
    connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(btStart); });
    connect(btKonec, &QPushButton::clicked, this, [this] { btKonecClick(btKonec); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
}

void MainWindow::btFontClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        if (FontDialog1.run(this)) {
            Memo1->setFont(FontDialog1.font());
            setTextColour(*Memo1, FontDialog1.colour());
        }
    });
}

void MainWindow::btJinaMapaClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        if (const auto path = OpenDialog1.run(this))
            edVstup->setText(*path);
    });
}

void MainWindow::btStartClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        Memo1->clear();
        MemoLines listing(*Memo1, kListingLinesPerBlock);
        MemoLines moves(*Memo2, kMoveLinesPerBlock);
        const RunSinks sinks{
            .listing = [&listing](std::string_view line) { listing.add(line); },
            .dimensions =
                [this](int width, int rows) {
                    setCaption(*lbRozmer, QString::fromStdString(dimensionsText(width, rows)));
                },
            .beforeTrace = {},
            .moves = [&moves](std::string_view line) { moves.add(line); },
        };
        const RunResult run =
            runStart(mapa, {toPath(edVstup->text()), toPath(edTXT->text())}, sinks);
        nakresliMapu(run.map.width);
        Form2->setRouteReport(QString::fromStdString(routeReport(run)));
        Form2->exec();
    });
}

void MainWindow::btKonecClick(QObject* /*Sender*/) {
    Application::runHandler([this] { close(); });
}

void MainWindow::Button2Click(QObject* /*Sender*/) {
    Application::runHandler([] { Form2->exec(); });
}

void MainWindow::Button1Click(QObject* /*Sender*/) {
    Application::runHandler([this] {
        if (const auto path = SaveDialog1.run(this))
            edTXT->setText(withExtension(*path, QStringLiteral(".txt")));
    });
}

void MainWindow::confirmFiles(const QString& mapFile, const QString& moveFile) {
    if (!mapFile.isEmpty()) {
        OpenDialog1.confirm(mapFile);
        edVstup->setText(QDir::toNativeSeparators(mapFile));
    }
    if (!moveFile.isEmpty()) {
        SaveDialog1.confirm(moveFile);
        edTXT->setText(withExtension(QDir::toNativeSeparators(moveFile), QStringLiteral(".txt")));
    }
}

void MainWindow::nakresliMapu(int W) {
    paintMap(mapa, W, Form2->Image1->canvas());
    Form2->Image1->setPaintedCells(mapa, W);
    Form2->Image1->update();
}

} // namespace trasa
