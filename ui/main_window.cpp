#include "main_window.h"

#include "application.h"
#include "memo_lines.h"
#include "painting.h"
#include "picture_window.h"
#include "route.h"
#include "window_geometry.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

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

void setUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QStringLiteral("textové soubory (*.txt)"));
}

// Runs a file dialog from the name last confirmed in it; the full path chosen, or nothing when the
// user cancels.
std::optional<QString> chooseFile(QFileDialog& dialog, QString& lastChosen) {
    if (!lastChosen.isEmpty())
        dialog.selectFile(lastChosen);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    lastChosen = dialog.selectedFiles().value(0);
    return QDir::toNativeSeparators(lastChosen);
}

// The font dialog lists only installed families and would open a missing one as some unrelated
// default, so it is given the family that actually draws the font.
QFont drawnAs(const QFont& font) {
    QFont drawn = font;
    drawn.setFamily(QFontInfo(font).family());
    return drawn;
}

// Writing the moves into the map file would destroy the map that was just read.
void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath) {
    std::error_code notComparable;
    if (std::filesystem::equivalent(mapPath, movePath, notComparable))
        throw std::runtime_error("Soubor s trasou nesmí být soubor mapy");
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), OpenDialog1(new QFileDialog(this)),
      FontDialog1(new QFontDialog(drawnAs(QFont(QStringLiteral("MS Sans Serif"), 8)), this)),
      SaveDialog1(new QFileDialog(this)) {
    setupUi(this);
    fitLabelsToText(*this);
    setUpFileDialog(*OpenDialog1, QFileDialog::AcceptOpen);
    setUpFileDialog(*SaveDialog1, QFileDialog::AcceptSave);

    placeWindow(*this, {158, 145});

    connect(btFont, &QPushButton::clicked, this, [this] { btFontClick(btFont); });
    connect(btJinaMapa, &QPushButton::clicked, this, [this] { btJinaMapaClick(btJinaMapa); });
    connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(btStart); });
    connect(btKonec, &QPushButton::clicked, this, [this] { btKonecClick(btKonec); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
}

void MainWindow::btFontClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        const QFont start = FontDialog1->currentFont();
        if (FontDialog1->exec() == QDialog::Accepted)
            Memo1->setFont(FontDialog1->selectedFont());
        else
            FontDialog1->setCurrentFont(start);
    });
}

void MainWindow::btJinaMapaClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        if (const auto path = chooseFile(*OpenDialog1, mapFileChosen_))
            edVstup->setText(*path);
    });
}

void MainWindow::btStartClick(QObject* /*Sender*/) {
    TApplication::runHandler([this] {
        Memo1->clear();
        const std::filesystem::path mapPath = toPath(edVstup->text());
        const trasa::MapInfo map = nactiMapu(mapPath);
        const std::filesystem::path movePath = toPath(edTXT->text());
        refuseMapAsMoveFile(mapPath, movePath);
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
        if (auto path = chooseFile(*SaveDialog1, moveFileChosen_)) {
            if (!path->endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                *path += QStringLiteral(".txt");
            edTXT->setText(*path);
        }
    });
}

trasa::MapInfo MainWindow::nactiMapu(const std::filesystem::path& path) {
    MemoLines listing(*Memo1, kListingLinesPerBlock);
    return trasa::readMap(
        mapa, path, [&listing](std::string_view line) { listing.add(line); },
        [this](int width, int rows) {
            setCaption(*lbRozmer, QStringLiteral("Rozměr mapy : %1 x %2").arg(width).arg(rows));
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
