#pragma once

#include "ui_Unit2.h"

#include <QDialog>

// The map picture window: the painted grid in Image1 beside the legend of its colours.
class TForm2 : public QDialog, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm2* Form2;
