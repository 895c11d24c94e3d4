/*
 * Builds the Czech text for one pixel of a painted map: the position, the byte in that cell and
 * the findings that lie on it. It reads only the PaintedCells it is given, so the text matches
 * what was painted, not later changes to the map. showCellTip() puts the text of cellTip() on the
 * screen for a help event.
 */
#include "cell_tip.h"

#include "cp1250.h"
#include "painting.h"

#include <QHelpEvent>
#include <QToolTip>

#include <string_view>

namespace trasa {

namespace {

// A character of the code page in quotes; a byte that shows nothing (a control character, one
// the code page leaves undefined) by its value.
QString describe(char byte) {
    // Checked first, as a zero byte does not print and would otherwise be told as a byte value.
    if (byte == '\0')
        return QStringLiteral("prázdná buňka");
    const QString character = fromCp1250(std::string_view(&byte, 1));
    // The cast matters where char is signed: byte 0x81 is told as 129, not -127.
    if (!character.front().isPrint() || character.front() == QChar::ReplacementCharacter)
        return QStringLiteral("bajt %1").arg(static_cast<unsigned char>(byte));
    QString text = u'„' + character + u'“';
    if (const CellCode* cell = findCellCode(byte))
        text += QStringLiteral(" – ") + QString::fromUtf8(cell->text);
    return text;
}

} // namespace

QString cellTip(const PaintedCells& painted, QPoint pixel) {
    const auto cell = cellAt(painted.width, pixel);
    if (!cell)
        return {};
    QString tip = QStringLiteral("Řádek %1, sloupec %2: ").arg(cell->y).arg(cell->x) +
                  describe(painted.grid.at(*cell));
    // Several findings on one cell each add a line, in the order of the list.
    for (const MapFinding& finding : painted.findings) {
        if (finding.line == cell->y && finding.column == cell->x)
            tip += u'\n' + QString::fromStdString(finding.text);
    }
    return tip;
}

void showCellTip(QWidget& widget, const QHelpEvent& event, const PaintedCells* painted,
                 QPoint pixel) {
    const QString tip = painted ? cellTip(*painted, pixel) : QString();
    // No painting and no cell both end here, and a tip still showing from an earlier cell is taken
    // down.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), tip, &widget);
}

} // namespace trasa
