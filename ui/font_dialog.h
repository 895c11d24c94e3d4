#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QWidget>

namespace trasa {

// The font dialog: Qt's font chooser, which offers strike-out and underline, beside a choice of
// the text colour, with OK, the default button, and Cancel. It starts from its own font and colour,
// at first "MS Sans Serif" at 8 points in the window text colour, and every confirmed choice
// replaces them; under the chooser's sample a second one shows the font the listing has now, so
// that confirming the dialog unchanged surprises no one. Every use builds a fresh dialog, so that
// start-up does not pay for the font lists.
class FontDialog {
public:
    FontDialog();

    // True when the user confirms; font() and colour() then hold the choice. `now` and `nowColour`:
    // the listing's font and colour.
    bool run(QWidget* parent, const QFont& now, const QColor& nowColour);

    const QFont& font() const { return font_; }
    QColor colour() const;

private:
    QFont font_;
    int colourIndex_ = 0;
};

// "Courier, velikost 10, tučné": the family, the size in points and the styles.
QString fontDescription(const QFont& font);

} // namespace trasa
