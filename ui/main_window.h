#pragma once

#include "grid.h"
#include "map_reader.h"
#include "ui_main_window.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QString>
#include <QWidget>

#include <filesystem>

// The main window: the map listing, the paths of the map file and of the move file, the move list
// and the Start run.
class MainWindow : public QWidget, public Ui::MainWindow {
    Q_OBJECT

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

    QFileDialog* OpenDialog1;
    QFontDialog* FontDialog1;
    QFileDialog* SaveDialog1;

private:
    trasa::MapInfo nactiMapu(const std::filesystem::path& path);
    void projedTrasu(trasa::Position start, const std::filesystem::path& path);
    void nakresliMapu(int W);

    // The file name last confirmed in each file dialog, from which it starts the next time.
    QString mapFileChosen_;
    QString moveFileChosen_;

    trasa::Grid mapa;
};

extern MainWindow* Form1;
