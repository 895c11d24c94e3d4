/*
 * Times filling and painting Memo1 against a bare widget that draws the tail of the same lines.
 * The lines are gathered once from readMap's callback; then the two tasks take turns under
 * pairedMedians and paint into one image. What the last run leaves in the memo is used afterwards
 * to count the blocks that were laid out.
 */
#include "listing_rows.h"

#include "controls.h"
#include "cp1250.h"
#include "main_window.h"
#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "move_list.h"
#include "temp_folder.h"

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace trasa::bench {

namespace {

// The floor of a listing: lines kept as text and only those in sight drawn, one call a line.
class VisibleLines : public QWidget {
    Q_OBJECT

public:
    explicit VisibleLines(const QFont& font) { setFont(font); }

    // Decodes the lines on each call, so the conversion is part of the view's timed run.
    void setLines(const std::vector<std::string>& lines) {
        lines_.clear();
        for (const auto& line : lines)
            lines_ << fromCp1250(line);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        const QFontMetrics metrics(font());
        // The extra line covers one cut off at the bottom. At a height of 400 and a spacing of 15
        // that makes 26 + 1 = 27 lines, so of 260 lines the drawing starts at index 233; a list
        // shorter than that starts at 0.
        const int inSight = height() / metrics.lineSpacing() + 1;
        // The last lines, as the listing shows them after a run.
        const auto first = std::max<qsizetype>(0, lines_.size() - inSight);
        // drawText takes the baseline, not the top of the line, hence the start at the ascent.
        int y = metrics.ascent();
        for (qsizetype i = first; i < lines_.size(); ++i, y += metrics.lineSpacing())
            painter.drawText(4, y, lines_[i]);
    }

private:
    QStringList lines_;
};

} // namespace

std::vector<Row> listingRows(const Settings& settings) {
    const test::TempFolder folder;
    const auto mapPath = folder.path() / "serpentine.txt";
    writeFile(mapPath, serpentineMap().text);
    const auto grid = std::make_unique<Grid>();
    std::vector<std::string> lines;
    readMap(
        *grid, mapPath, [&lines](std::string_view line) { lines.emplace_back(line); },
        [](int, int) {});

    MainWindow window;
    window.show();
    QPlainTextEdit& memo = *test::control<QPlainTextEdit>(window, "Memo1");
    // The same font and size as the memo's viewport, so that both sides have the same number of
    // lines to draw.
    VisibleLines view(memo.font());
    view.resize(memo.viewport()->size());
    view.show();
    // Painted into an image: a window the event loop has not shown yet paints nothing.
    QImage shown(memo.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const PairedTimes times = pairedMedians(
        settings.timedRuns,
        [&] {
            memo.clear();
            {
                // The inner scope destroys listing before the memo is painted, so its destructor
                // runs inside the timed part and ahead of the render.
                MemoLines listing(memo, kListingLinesPerBlock, kListingScroll, kListingGlyphs);
                for (const auto& line : lines)
                    listing.add(line);
            }
            memo.viewport()->render(&shown);
        },
        [&] {
            view.setLines(lines);
            view.render(&shown);
        });
    // Blocks laid out after a run: those in sight must do; more is layout that nothing shows.
    int laidOut = 0;
    // A block whose layout has not been made yet reports a line count of 0.
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        laidOut += block.layout()->lineCount() > 0 ? 1 : 0;
    const int inSight = memo.viewport()->height() / QFontMetrics(memo.font()).lineSpacing() + 1;
    const double ratio = times.first / times.second;
    return {
        {"Blocks of Memo1 laid out after a run on the serpentine (260 lines), against the lines "
         "in sight",
         std::to_string(laidOut) + " against " + std::to_string(inSight), "≤ lines in sight + 1",
         laidOut <= inSight + 1, true},
        {"The listing Memo1 filled with the serpentine's 260 lines of 264 characters and "
         "painted, against a view that keeps the lines and draws those in sight (offscreen)",
         fixed(ratio) + " (" + fixed(times.first) + " ms against " + fixed(times.second) + " ms)",
         "", true}};
}

} // namespace trasa::bench

#include "listing_rows.moc"
