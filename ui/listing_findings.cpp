#include "listing_findings.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

#include <map>
#include <utility>

namespace trasa {

namespace {

bool forWholeMap(MapFinding::Kind kind) {
    return kind == MapFinding::Kind::NoStart || kind == MapFinding::Kind::NoGoal;
}

// Where a finding stands in the listing: its cell's character after the line's number and
// space, or the number itself. Empty when the listing has no such line.
std::pair<int, int> placeOf(const QTextDocument& document, const MapFinding& finding) {
    const QTextBlock block = document.findBlockByNumber(finding.line - 1);
    if (!block.isValid())
        return {0, 0};
    const int numberLength = static_cast<int>(block.text().indexOf(u' '));
    const int lineLength = block.length() - 1 - (numberLength + 1);
    if (forWholeMap(finding.kind) || finding.column > lineLength)
        return {block.position(), block.position() + numberLength};
    const int at = block.position() + numberLength + finding.column;
    return {at, at + 1};
}

// Shows the texts of the underlines under the pointer.
class FindingTips : public QObject {
public:
    explicit FindingTips(QPlainTextEdit& listing) : QObject(&listing), listing_(listing) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto& help = static_cast<const QHelpEvent&>(*event);
        const QString tip = tipAt(help.pos());
        // Elsewhere the listing's own tooltip shows.
        if (tip.isEmpty())
            return false;
        QToolTip::showText(help.globalPos(), tip, listing_.viewport());
        return true;
    }

private:
    // The texts of the underlines on the character under the point of the viewport.
    QString tipAt(QPoint point) const {
        const QTextCursor cursor = listing_.cursorForPosition(point);
        int character = cursor.position();
        // The cursor stands before the nearest character boundary; left of it lies the
        // character before.
        if (point.x() < listing_.cursorRect(cursor).x())
            --character;
        if (cursor.block() != listing_.document()->findBlock(character))
            return {};
        QString tip;
        for (const QTextEdit::ExtraSelection& mark : listing_.extraSelections()) {
            if (mark.cursor.selectionStart() <= character && character < mark.cursor.selectionEnd())
                tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + mark.format.toolTip();
        }
        return tip;
    }

    QPlainTextEdit& listing_;
};

} // namespace

void underlineFindings(QPlainTextEdit& listing, const std::vector<MapFinding>& findings) {
    QTextDocument& document = *listing.document();
    // The texts of each place, one line each.
    std::map<std::pair<int, int>, QString> places;
    for (const MapFinding& finding : findings) {
        const auto place = placeOf(document, finding);
        if (place.first == place.second)
            continue;
        QString& text = places[place];
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                QString::fromStdString(finding.text);
    }
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(static_cast<qsizetype>(places.size()));
    for (const auto& [place, text] : places) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(&document);
        mark.cursor.setPosition(place.first);
        mark.cursor.setPosition(place.second, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(Qt::red);
        mark.format.setToolTip(text);
        marks.append(mark);
    }
    listing.setExtraSelections(marks);
}

void installFindingTips(QPlainTextEdit& listing) {
    listing.viewport()->installEventFilter(new FindingTips(listing));
}

} // namespace trasa
