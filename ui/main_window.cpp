#include "main_window.h"

#include "application.h"
#include "file_drop.h"
#include "file_names.h"
#include "line_selection.h"
#include "memo_lines.h"
#include "overwrite_guard.h"
#include "painting.h"
#include "picture_window.h"
#include "return_key.h"
#include "route.h"
#include "window_geometry.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

#include <string_view>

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
    new LineSelection(*Memo2);

    connect(btFont, &QPushButton::clicked, this, [this] { btFontClick(btFont); });
    connect(btJinaMapa, &QPushButton::clicked, this, [this] { btJinaMapaClick(btJinaMapa); });
    connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(btStart); });
    connect(btKonec, &QPushButton::clicked, this, [this] { btKonecClick(btKonec); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
}

void MainWindow::btFontClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        if (FontDialog1.run(this)) {
            Memo1->setFont(FontDialog1.font());
            setTextColour(*Memo1, FontDialog1.colour());
        }
    });
}

void MainWindow::btJinaMapaClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        if (const auto path = OpenDialog1.run(this))
            edVstup->setText(*path);
    });
}

void MainWindow::btStartClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        Memo1->clear();
        const std::filesystem::path mapPath = toPath(edVstup->text());
        const trasa::MapInfo map = nactiMapu(mapPath);
        const std::filesystem::path movePath = toPath(edTXT->text());
        trasa::refuseMapAsMoveFile(mapPath, movePath);
        projedTrasu(map.start, movePath);
        nakresliMapu(map.width);
        Form2->exec();
    });
}

void MainWindow::btKonecClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] { close(); });
}

void MainWindow::Button2Click(QObject* /*Sender*/) {
    TApplication::runHandler([] { Form2->exec(); });
}

void MainWindow::Button1Click(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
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

trasa::MapInfo MainWindow::nactiMapu(const std::filesystem::path& path) {
    MemoLines listing(*Memo1, kListingLinesPerBlock);
    return trasa::readMap(
        mapa, path, [&listing](std::string_view line) { listing.add(line); },
        [this](int width, int rows) {
            setCaption(*lbRozmer, QString::fromStdString(trasa::dimensionsText(width, rows)));
        });
}

void MainWindow::projedTrasu(trasa::Position start, const std::filesystem::path& path) {
    MemoLines moves(*Memo2, kMoveLinesPerBlock);
    trasa::traceRoute(mapa, start, path, [&moves](std::string_view line) { moves.add(line); });
}

void MainWindow::nakresliMapu(int W) {
    paintMap(mapa, W, Form2->Image1->canvas());
    Form2->Image1->update();
}
