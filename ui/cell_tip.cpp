#include "cell_tip.h"

#include "cp1250.h"
#include "painting.h"

#include <QHelpEvent>
#include <QToolTip>

#include <string_view>

namespace trasa {

namespace {

// The legend's texts, and the start, which has no entry in the legend.
QString meaning(char code) {
    switch (code) {
    case code::NoRoad:
        return QStringLiteral("Není silnice");
    case code::Road:
        return QStringLiteral("Silnice");
    case code::Route:
        return QStringLiteral("Bezpečná a pomalá trasa");
    case code::Start:
        return QStringLiteral("Start");
    case code::Goal:
        return QStringLiteral("Cíl");
    case code::Driven:
        return QStringLiteral("Projetá trasa");
    case code::GoalEntry:
        return QStringLiteral("Místo vstupu do cíle");
    default:
        return {};
    }
}

// A character of the code page in quotes; a byte that shows nothing (a control character, one
// the code page leaves undefined) by its value.
QString describe(char byte) {
    if (byte == '\0')
        return QStringLiteral("prázdná buňka");
    const QString character = fromCp1250(std::string_view(&byte, 1));
    if (!character.front().isPrint() || character.front() == QChar::ReplacementCharacter)
        return QStringLiteral("bajt %1").arg(static_cast<unsigned char>(byte));
    QString text = u'„' + character + u'“';
    if (const QString what = meaning(byte); !what.isEmpty())
        text += QStringLiteral(" – ") + what;
    return text;
}

} // namespace

QString cellTip(const PaintedCells& painted, QPoint pixel) {
    const auto cell = cellAt(painted.width, pixel);
    if (!cell)
        return {};
    QString tip = QStringLiteral("Řádek %1, sloupec %2: ").arg(cell->y).arg(cell->x) +
                  describe(painted.grid.at(*cell));
    for (const MapFinding& finding : painted.findings) {
        if (finding.line == cell->y && finding.column == cell->x)
            tip += u'\n' + QString::fromStdString(finding.text);
    }
    return tip;
}

void showCellTip(QWidget& widget, const QHelpEvent& event, const PaintedCells* painted,
                 QPoint pixel) {
    const QString tip = painted ? cellTip(*painted, pixel) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), tip, &widget);
}

} // namespace trasa
