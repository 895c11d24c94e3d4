#pragma once

#include "controls.h"
#include "main_window.h"
#include "picture_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace trasa::test {

// The windows as start-up makes them: the main window, shown, with the picture window it owns.
// A header only, for the programs that link the windows, which the library does not.
class WindowPair {
public:
    WindowPair() { form1_.show(); }
    WindowPair(const WindowPair&) = delete;
    WindowPair& operator=(const WindowPair&) = delete;

    MainWindow& form1() { return form1_; }
    PictureWindow& form2() { return form1_.pictureWindow(); }

    // The paths in edVstup and edTXT, as the user leaves them before Start.
    void setPaths(const QString& map, const QString& moves) {
        control<QLineEdit>(form1_, "edVstup")->setText(map);
        control<QLineEdit>(form1_, "edTXT")->setText(moves);
    }
    QPushButton& startButton() { return *control<QPushButton>(form1_, "btStart"); }

private:
    MainWindow form1_;
};

} // namespace trasa::test
