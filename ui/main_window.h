#pragma once

#include "file_dialog.h"
#include "font_dialog.h"
#include "grid.h"
#include "map_reader.h"
#include "ui_main_window.h"

#include <QString>
#include <QWidget>

#include <filesystem>

// The main window: the map listing, the paths of the map file and of the move file, the move list
// and the Start run.
class MainWindow : public QWidget, public Ui::MainWindow {
    Q_OBJECT

    static inline const QString kTextFiles = QStringLiteral("textové soubory (*.txt)");

public:
    explicit MainWindow(QWidget* parent = nullptr);

    void btFontClick(QObject* Sender);
    void btJinaMapaClick(QObject* Sender);
    void btStartClick(QObject* Sender);
    void btKonecClick(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // As if the files had been confirmed in the open and in the save dialog; an empty name keeps
    // its file.
    void confirmFiles(const QString& mapFile, const QString& moveFile);

    FileDialog OpenDialog1{{.mode = QFileDialog::AcceptOpen, .nameFilter = kTextFiles}};
    FontDialog FontDialog1;
    FileDialog SaveDialog1{{.mode = QFileDialog::AcceptSave, .nameFilter = kTextFiles}};

private:
    trasa::MapInfo nactiMapu(const std::filesystem::path& path);
    void projedTrasu(trasa::Position start, const std::filesystem::path& path);
    void nakresliMapu(int W);

    trasa::Grid mapa;
};

extern MainWindow* Form1;
