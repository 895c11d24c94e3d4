#pragma once

#include <QColor>
#include <QFont>
#include <QFontDialog>
#include <QWidget>

namespace trasa {

// Qt's font chooser, without buttons, mended where it fails a user:
// - a family installed twice, by two foundries or in two formats, is listed once, by its name;
// - every font opens in its own style, and a family change keeps the slant and the nearest
//   weight, also where Qt's own style names are translated and match no font's;
// - the sample can show the text colour;
// - Return and Enter confirm it from any of its fields, not only from its lists.
class FontChooser : public QFontDialog {
    Q_OBJECT

public:
    FontChooser(const QFont& font, QWidget* parent);

    // Shows `font` in its own style, as at the opening.
    void setCurrentFont(const QFont& font);

    void setSampleColour(const QColor& colour);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listFamiliesOnce();
    void keepStyle(const QFont& font);

    QFont last_;
    bool settingFont_ = false;
};

} // namespace trasa
