/*
 * Checks findNeighbour(), which looks at the eight cells around a position and returns the first
 * one holding the sought character, or nothing. One table fixes the order of the candidates and
 * shows that the current cell and the two positions before it are passed over; the other searches
 * at the borders of the grid. Each row fills a new grid, searches once and compares the result,
 * which describe() turns into text for the failure message.
 */
#include "grid_rows.h"
#include "search.h"

#include <QTest>

#include <optional>
#include <utility>

using trasa::Grid;
using trasa::Position;
using Found = std::optional<trasa::Position>;
using Cells = QList<std::pair<trasa::Position, char>>;

Q_DECLARE_METATYPE(trasa::Position)
Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(Cells)

namespace {
// Stands for "no earlier position". In these tables (0, 0) is never a neighbour of the cell
// searched from, so it excludes nothing.
constexpr Position kNone{0, 0};

QString describe(const Found& found) {
    return found ? QString("found (%1, %2)").arg(found->x).arg(found->y) : QString("found none");
}
} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void aroundCell_data();
    void aroundCell();
    void gridEdges_data();
    void gridEdges();
};

// The current cell (5, 5) in the middle of three rows drawn from the row above it.
void TestSearch::aroundCell_data() {
    QTest::addColumn<QByteArrayList>("around");
    QTest::addColumn<char>("sought");
    QTest::addColumn<Position>("previous");
    QTest::addColumn<Position>("beforeThat");
    QTest::addColumn<Found>("expected");

    // Searches for ':' without any history. The drawing's top left cell is (4, 4), which puts its
    // middle on the current cell. The order goes through the columns from left to right, and
    // within a column from below through level to above.
    const auto order = [](const char* name, const QByteArrayList& around, Position expected) {
        QTest::newRow(name) << around << ':' << kNone << kNone << Found(expected);
    };
    // Each row removes the winner of the row before, so every candidate beats all later ones.
    order("1: left, below", {":::", ":::", ":::"}, {4, 6});
    order("2: left", {":::", ":::", ".::"}, {4, 5});
    order("3: left, above", {":::", ".::", ".::"}, {4, 4});
    order("4: below", {".::", ".::", ".::"}, {5, 6});
    order("5: above", {".::", ".::", "..:"}, {5, 4});
    order("6: right, below", {"..:", ".::", "..:"}, {6, 6});
    order("7: right", {"..:", ".::", "..."}, {6, 5});
    order("8: right, above", {"..:", ".:.", "..."}, {6, 4});
    QTest::newRow("current cell is no candidate")
        << QByteArrayList{"...", ".:.", "..."} << ':' << kNone << kNone << Found();

    QTest::newRow("goal sought among route cells")
        << QByteArrayList{":::", "::C", ":C:"} << 'C' << kNone << kNone << Found({5, 6});
    QTest::newRow("lower-case c is no goal")
        << QByteArrayList{"ccc", "c.c", "ccc"} << 'C' << kNone << kNone << Found();

    QTest::newRow("previous passed over")
        << QByteArrayList{".:.", "::.", "..."} << ':' << Position{4, 5} << kNone << Found({5, 4});
    QTest::newRow("position before that passed over")
        << QByteArrayList{".:.", "::.", "..N"} << ':' << Position{6, 6} << Position{4, 5}
        << Found({5, 4});
    QTest::newRow("both passed over") << QByteArrayList{"..:", ":..", ":.."} << ':'
                                      << Position{4, 6} << Position{4, 5} << Found({6, 4});
    QTest::newRow("only history qualifies") << QByteArrayList{"...", ":..", ":.."} << ':'
                                            << Position{4, 6} << Position{4, 5} << Found();
    // The candidate (4, 6) shares its column with both earlier positions, and in the next row of
    // the table it shares its row with both. A cell may be passed over only if both coordinates
    // match.
    QTest::newRow("history in the same column only")
        << QByteArrayList{"N..", "...", ":.."} << ':' << Position{4, 4} << Position{4, 7}
        << Found({4, 6});
    QTest::newRow("history in the same row only")
        << QByteArrayList{"...", "...", ":.N"} << ':' << Position{6, 6} << Position{3, 6}
        << Found({4, 6});
    // Both 'C' cells qualify by their character, and left ranks before right below. The left one
    // is the previous position, so the search goes on to (6, 6).
    QTest::newRow("history applies to the goal too")
        << QByteArrayList{"...", "C..", "..C"} << 'C' << Position{4, 5} << kNone << Found({6, 6});
}

void TestSearch::aroundCell() {
    QFETCH(QByteArrayList, around);
    QFETCH(char, sought);
    QFETCH(Position, previous);
    QFETCH(Position, beforeThat);
    QFETCH(Found, expected);
    Grid grid;
    draw(grid, around, {4, 4});

    const Found found = trasa::findNeighbour(grid, {5, 5}, previous, beforeThat, sought);

    QVERIFY2(found == expected, qPrintable(describe(found)));
}

void TestSearch::gridEdges_data() {
    QTest::addColumn<Position>("current");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<Found>("expected");

    // A search that wrapped around past the last column would find these.
    QTest::newRow("no column 261")
        << Position{260, 100} << Cells{{{0, 99}, ':'}, {{0, 100}, ':'}, {{0, 101}, ':'}} << Found();
    // (0, 0) is a real place to search from, as a map without a start is traced from there. Of its
    // eight neighbours only (1, 0), (0, 1) and (1, 1) lie in the grid.
    QTest::newRow("no column -1 from (0, 0)")
        << Position{0, 0} << Cells{{{260, 0}, ':'}, {{1, 1}, ':'}} << Found({1, 1});
    QTest::newRow("neighbour in column 260")
        << Position{259, 100} << Cells{{{260, 101}, ':'}} << Found({260, 101});
    QTest::newRow("neighbour in row 260")
        << Position{100, 259} << Cells{{{101, 260}, ':'}} << Found({101, 260});
    QTest::newRow("neighbour at (260, 260)")
        << Position{259, 259} << Cells{{{260, 260}, ':'}} << Found({260, 260});
    // Left above ranks third and above fifth, so (259, 259) wins although both cells hold ':'.
    QTest::newRow("from the corner (260, 260)")
        << Position{260, 260} << Cells{{{260, 259}, ':'}, {{259, 259}, ':'}} << Found({259, 259});
}

void TestSearch::gridEdges() {
    QFETCH(Position, current);
    QFETCH(Cells, cells);
    QFETCH(Found, expected);
    Grid grid;
    for (const auto& [cell, c] : cells)
        grid.set(cell, c);

    const Found found = trasa::findNeighbour(grid, current, kNone, kNone, ':');

    QVERIFY2(found == expected, qPrintable(describe(found)));
}

QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
