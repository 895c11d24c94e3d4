/*
 * Lets the user pick a font and a text colour in a modal dialog and remembers both for the next
 * use. run() fills the widgets from font_ and colourIndex_ and writes those two back only after
 * acceptance. The colour is held as a row of the colour list, not as a value: row 0 is the window
 * text colour and row n is kColours[n - 1]. The list, the sample and colour() share this
 * numbering, so a change to the table's order or to the first row must keep colourAt() in step.
 */
#include "font_dialog.h"

#include "font_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace trasa {

namespace {

struct NamedColour {
    // Decoded as UTF-8 in colourChoice(), so the literals must be encoded that way.
    const char* name;
    QRgb rgb;
};

// The window text colour comes first; these follow it.
constexpr std::array<NamedColour, 16> kColours{{
    {"Černá", qRgb(0, 0, 0)},
    {"Kaštanová", qRgb(128, 0, 0)},
    {"Zelená", qRgb(0, 128, 0)},
    {"Olivová", qRgb(128, 128, 0)},
    {"Námořnická modř", qRgb(0, 0, 128)},
    {"Fialová", qRgb(128, 0, 128)},
    {"Modrozelená", qRgb(0, 128, 128)},
    {"Šedá", qRgb(128, 128, 128)},
    {"Stříbrná", qRgb(192, 192, 192)},
    {"Červená", qRgb(255, 0, 0)},
    {"Limetková", qRgb(0, 255, 0)},
    {"Žlutá", qRgb(255, 255, 0)},
    {"Modrá", qRgb(0, 0, 255)},
    {"Purpurová", qRgb(255, 0, 255)},
    {"Azurová", qRgb(0, 255, 255)},
    {"Bílá", qRgb(255, 255, 255)},
}};

QColor windowText() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// Row 4 gives kColours[3], which is (128, 128, 0). Row 0 asks the palette at each call and so
// follows a change of it. The index must lie in 0 to 16, as nothing here checks it.
QColor colourAt(int index) {
    return index == 0 ? windowText() : QColor(kColours[static_cast<std::size_t>(index - 1)].rgb);
}

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QComboBox* colourChoice(QWidget* parent, int selected) {
    auto* combo = new QComboBox(parent);
    combo->addItem(swatch(windowText()), QStringLiteral("Text okna"));
    for (const NamedColour& colour : kColours)
        combo->addItem(swatch(colour.rgb), QString::fromUtf8(colour.name));
    combo->setCurrentIndex(selected);
    return combo;
}

// The listing's font as it is, in a box of its own under the chooser's sample.
QGroupBox* currentSample(QWidget* parent, const QFont& font, const QColor& colour) {
    auto* box = new QGroupBox(QStringLiteral("Výpis nyní: %1").arg(fontDescription(font)), parent);
    box->setObjectName(QStringLiteral("listingNow"));
    auto* sample = new QLabel(QStringLiteral("AaBbYyZz 0123"), box);
    sample->setFont(font);
    QPalette palette = sample->palette();
    // A label draws its text in the WindowText role, while the chooser's sample, a line edit,
    // takes its colour from Text.
    palette.setColor(QPalette::WindowText, colour);
    sample->setPalette(palette);
    sample->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(sample);
    return box;
}

} // namespace

// Bold and italic Courier at 10 points gives "Courier, velikost 10, tučné, kurzíva". A font sized
// in pixels shows -1, because pointSize() knows only points.
QString fontDescription(const QFont& font) {
    QStringList parts{font.family(), QStringLiteral("velikost %1").arg(font.pointSize())};
    if (font.bold())
        parts << QStringLiteral("tučné");
    if (font.italic())
        parts << QStringLiteral("kurzíva");
    if (font.underline())
        parts << QStringLiteral("podtržené");
    if (font.strikeOut())
        parts << QStringLiteral("přeškrtnuté");
    return parts.join(QStringLiteral(", "));
}

FontDialog::FontDialog() : font_(QStringLiteral("MS Sans Serif"), 8) {}

QColor FontDialog::colour() const {
    return colourAt(colourIndex_);
}

bool FontDialog::run(QWidget* parent, const QFont& now, const QColor& nowColour) {
    const auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("Písmo"));

    auto* fonts = new FontChooser(font_, dialog.get());
    // Esc in the chooser, and Return in its lists, would close only the chooser.
    QObject::connect(fonts, &QDialog::rejected, dialog.get(), &QDialog::reject);
    QObject::connect(fonts, &QDialog::accepted, dialog.get(), &QDialog::accept);

    auto* colourLabel = new QLabel(QStringLiteral("&Barva:"), dialog.get());
    QComboBox* colours = colourChoice(dialog.get(), colourIndex_);
    colourLabel->setBuddy(colours);
    // The list's row was selected before the connection below exists, so no signal brings the
    // sample its first colour.
    fonts->setSampleColour(colour());
    QObject::connect(colours, &QComboBox::currentIndexChanged, fonts,
                     [fonts](int index) { fonts->setSampleColour(colourAt(index)); });

    // Built without a parent; adding it to the dialog's layout below hands it to the dialog, which
    // then deletes it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    // Return and Enter confirm the dialog from any of its fields.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours, 1);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(fonts);
    layout->addWidget(currentSample(dialog.get(), now, nowColour));
    layout->addLayout(colourRow);
    layout->addWidget(buttons);

    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Cancelling never gets here, so the previous choice stays. The widgets can still be read,
    // since exec() only hides the dialog and it lives until run() returns.
    font_ = fonts->currentFont();
    colourIndex_ = colours->currentIndex();
    return true;
}

} // namespace trasa
