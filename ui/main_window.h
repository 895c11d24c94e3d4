#pragma once

#include "file_dialog.h"
#include "font_dialog.h"
#include "grid.h"
#include "map_checks.h"
#include "path_field.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class MainWindow;
}

namespace trasa {

class PictureWindow;

// The main window "Form1": the map listing, the paths of the map file and of the move file, the
// move list and the Start run. Its controls keep the names of the form it was drawn after: Memo1
// is the map listing, Memo2 the move list (a MoveList), Button1 "Jiný soubor" chooses the move
// file and Button2 shows the picture window again. Each main window has its own picture window
// ("Form2"), which Start paints the map into and shows modally.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    PictureWindow& pictureWindow() { return *pictureWindow_; }

    void btFontClick(QObject* Sender);
    void btJinaMapaClick(QObject* Sender);
    void btStartClick(QObject* Sender);
    void btKonecClick(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // As if the files had been confirmed in the open and in the save dialog; an empty path keeps
    // its file. The paths are taken byte for byte, also where their names are not valid text.
    void confirmFiles(const std::filesystem::path& mapFile, const std::filesystem::path& moveFile);

private:
    void nakresliMapu(int W, const std::vector<MapFinding>& findings);

    std::unique_ptr<Ui::MainWindow> ui_;
    FileDialog OpenDialog1;
    FontDialog FontDialog1;
    FileDialog SaveDialog1;
    Grid mapa;
    PathField mapPath_;  // beside edVstup
    PathField movePath_; // beside edTXT
    // A window of its own, not a child: made after this one, so that it lies above it where
    // no window manager stacks the windows.
    std::unique_ptr<PictureWindow> pictureWindow_;
};

} // namespace trasa
