#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QWidget>

namespace trasa {

// The font dialog: Qt's font chooser, which offers strike-out and underline, beside a choice of
// the text colour, with OK, the default button, and Cancel. It starts from its own font and colour,
// at first "MS Sans Serif" at 8 points in the window text colour, and every confirmed choice
// replaces them. Every use builds a fresh dialog, so that start-up does not pay for the font lists.
class FontDialog {
public:
    FontDialog();

    // True when the user confirms; font() and colour() then hold the choice.
    bool run(QWidget* parent);

    const QFont& font() const { return font_; }
    QColor colour() const;

private:
    QFont font_;
    int colourIndex_ = 0;
};

} // namespace trasa
