/*
 * Connects the main window's buttons with the file and font dialogs, the run and the picture
 * window. Files that are chosen, dropped or passed to confirmFiles end up in mapPath_ and
 * movePath_, which Start hands to runStart together with mapa. The run's lines go to the two
 * memos, its findings are underlined in the listing and painted with the map, and the picture
 * window then opens modally. Each click handler does its work inside Application::runHandler.
 */
#include "main_window.h"

#include "application.h"
#include "file_drop.h"
#include "file_names.h"
#include "image_view.h"
#include "listing_findings.h"
#include "move_list.h"
#include "os_file.h"
#include "picture_window.h"
#include "return_key.h"
#include "route_report.h"
#include "run.h"
#include "ui_main_window.h"
#include "window_geometry.h"

#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string_view>

namespace trasa {

namespace {

QString textFiles() {
    return QStringLiteral("textové soubory (*.txt)");
}

// Labels are as large as their captions.
void setCaption(QLabel& label, const QString& caption) {
    label.setText(caption);
    label.adjustSize();
}

// A key of its own for a button whose caption has no accelerator; its tooltip tells the key.
void giveShortcut(QPushButton& button, const QKeySequence& keys) {
    // QAbstractButton::setText replaces the shortcut, clearing it when the new text has no
    // mnemonic. So this comes after setupUi has set the caption, and has to be repeated if the
    // caption changes.
    button.setShortcut(keys);
    button.setToolTip(
        QStringLiteral("%1 (%2)").arg(button.text(), keys.toString(QKeySequence::NativeText)));
}

// The listing's tooltip, where the pointer rests on no finding.
void tellFont(QPlainTextEdit& listing) {
    // The text is a snapshot of the font, so every change of the listing's font needs another
    // call.
    listing.setToolTip(QStringLiteral("Písmo výpisu: ") + fontDescription(listing.font()));
}

void setTextColour(QPlainTextEdit& memo, const QColor& colour) {
    // Works on a copy of the palette, so the memo's other colours stay. Without a colour group,
    // setColor covers the active, inactive and disabled states alike.
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Text, colour);
    memo.setPalette(palette);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MainWindow>()),
      OpenDialog1({.mode = QFileDialog::AcceptOpen, .nameFilter = textFiles()}),
      SaveDialog1({.mode = QFileDialog::AcceptSave, .nameFilter = textFiles()}) {
    // Creates the controls that ui_ points to; everything below relies on them.
    ui_->setupUi(this);
    fitLabelsToText(*this);
    letReturnPressButtons(*this);

    placeWindow(*this, {158, 145});
    // A dropped file counts as the map file; the empty second path leaves the move file alone.
    installFileDrop(*this, [this](const QString& file) { confirmFiles(toPath(file), {}); });

    connect(ui_->btFont, &QPushButton::clicked, this, [this] { btFontClick(ui_->btFont); });
    connect(ui_->btJinaMapa, &QPushButton::clicked, this,
            [this] { btJinaMapaClick(ui_->btJinaMapa); });
    connect(ui_->btStart, &QPushButton::clicked, this, [this] { btStartClick(ui_->btStart); });
    connect(ui_->btKonec, &QPushButton::clicked, this, [this] { btKonecClick(ui_->btKonec); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button1); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(ui_->Button2); });
    giveShortcut(*ui_->btJinaMapa, QKeySequence::Open);
    giveShortcut(*ui_->Button1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    giveShortcut(*ui_->btStart, QKeySequence(Qt::Key_F5));
    // Qt has no standard quit key on Windows; Ctrl+Q everywhere.
    giveShortcut(*ui_->btKonec, QKeySequence(Qt::CTRL | Qt::Key_Q));

    pictureWindow_ = std::make_unique<PictureWindow>();
    installFindingTips(*ui_->Memo1);
    tellFont(*ui_->Memo1);
}

// Defined here because the header only declares Ui::MainWindow and PictureWindow, and unique_ptr
// needs the complete types to delete them.
MainWindow::~MainWindow() = default;

void MainWindow::btFontClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        QPlainTextEdit& listing = *ui_->Memo1;
        // The dialog starts from the listing's present font and colour; when it returns false,
        // both stay.
        if (FontDialog1.run(this, listing.font(), listing.palette().color(QPalette::Text))) {
            listing.setFont(FontDialog1.font());
            setTextColour(listing, FontDialog1.colour());
            tellFont(listing);
        }
    });
}

void MainWindow::btJinaMapaClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        if (const auto path = OpenDialog1.run(this))
            mapPath_.set(*ui_->edVstup, toPath(*path), *path);
    });
}

void MainWindow::btStartClick(QObject* /*Sender*/) {
    Application::runHandler([this] {
        // If the run throws, the later underlineFindings is not reached, so the old marks go now,
        // with the old text. Memo2 is not cleared: new moves are added below those of earlier
        // runs.
        ui_->Memo1->clear();
        underlineFindings(*ui_->Memo1, {});
        // The memos take their lines when the run ends, so that they show them beside the
        // picture.
        const RunResult run = [this] {
            MemoLines listing(*ui_->Memo1, kListingLinesPerBlock, kListingScroll, kListingGlyphs);
            MemoLines moves(*ui_->Memo2, kMoveLinesPerBlock, kMoveListScroll);
            // The sinks hold references to the two locals above and must not outlive this lambda.
            // The size label changes as soon as its sink is called, the memos only when the locals
            // are destroyed.
            const RunSinks sinks{
                .listing = [&listing](std::string_view line) { listing.add(line); },
                .dimensions =
                    [this](int width, int rows) {
                        setCaption(*ui_->lbRozmer,
                                   QString::fromStdString(dimensionsText(width, rows)));
                    },
                .beforeTrace = {},
                .moves = [&moves](std::string_view line) { moves.add(line); },
            };
            const RunFiles files{mapPath_.path(*ui_->edVstup), movePath_.path(*ui_->edTXT)};
            removeStaleTemporaryFiles({files.moves});
            return runStart(mapa, files, sinks);
        }();
        underlineFindings(*ui_->Memo1, run.findings);
        nakresliMapu(run.map.width, run.findings);
        // Picture and report are set before exec(), which returns only when the window is closed.
        pictureWindow_->setRouteReport(QString::fromStdString(routeReport(run)),
                                       static_cast<int>(run.findings.size()));
        pictureWindow_->exec();
    });
}

void MainWindow::btKonecClick(QObject* /*Sender*/) {
    Application::runHandler([this] { close(); });
}

void MainWindow::Button2Click(QObject* /*Sender*/) {
    // Runs and paints nothing anew; the window shows what the last Start left in it.
    Application::runHandler([this] { pictureWindow_->exec(); });
}

void MainWindow::Button1Click(QObject* /*Sender*/) {
    Application::runHandler([this] {
        if (const auto path = SaveDialog1.run(this)) {
            // The extension is settled before the path is stored, so the field shows the name of
            // the very file that movePath_ keeps.
            const std::filesystem::path file = withExtension(toPath(*path), ".txt");
            movePath_.set(*ui_->edTXT, file, shownName(file));
        }
    });
}

void MainWindow::confirmFiles(const std::filesystem::path& mapFile,
                              const std::filesystem::path& moveFile) {
    if (!mapFile.empty()) {
        OpenDialog1.confirm(shownName(mapFile));
        mapPath_.set(*ui_->edVstup, mapFile, QDir::toNativeSeparators(shownName(mapFile)));
    }
    if (!moveFile.empty()) {
        // The dialog gets the name as given and the field the one with the extension, just as in
        // Button1Click, where the dialog finishes before withExtension is applied.
        SaveDialog1.confirm(shownName(moveFile));
        const std::filesystem::path file = withExtension(moveFile, ".txt");
        movePath_.set(*ui_->edTXT, file, QDir::toNativeSeparators(shownName(file)));
    }
}

// Paints mapa as it stands, so W and the findings must come from the run that last filled it.
void MainWindow::nakresliMapu(int W, const std::vector<MapFinding>& findings) {
    pictureWindow_->picture().paint(mapa, W, findings);
}

} // namespace trasa
