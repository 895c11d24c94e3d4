/*
 * Runs the tracer on small drawn maps and compares the move file, the lines given to the move
 * sink, the cells left in the grid and the report. From each position the tracer looks for a
 * neighbouring route cell and takes the goal only if there is none; a driven ':' becomes 'N', a
 * reached 'C' becomes 'Q'. A move line holds the change of the step against the step before, x to
 * the right and y upwards, so going straight on is 0,0. Columns and rows count from 1; without a
 * start the route sets out from (0, 0).
 */
#include "grid_rows.h"
#include "route.h"
#include "route_report.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QTest>

using trasa::Grid;
using trasa::Position;

Q_DECLARE_METATYPE(trasa::Position)

namespace {

// The move lines as the move sink receives them.
QByteArrayList moveLines(const QByteArray& moveFile) {
    // The text ends with a line end, so split() leaves an empty last piece; an empty file gives
    // that piece alone and so no lines. Each remaining line, such as "1,0\r", then loses its '\r'.
    QByteArrayList result = moveFile.split('\n');
    result.removeLast();
    for (QByteArray& line : result)
        line.chop(1);
    return result;
}

// Row 0 and column 0 keep what they hold. That matters for a start at (1, 1), which would
// otherwise have filled cells beside it outside the map.
void fillWith(Grid& grid, char c) {
    for (int y = 1; y <= trasa::kMaxIndex; ++y)
        for (int x = 1; x <= trasa::kMaxIndex; ++x)
            grid.set({x, y}, c);
}

} // namespace

class TestRoute : public QObject {
    Q_OBJECT

private slots:
    void traces_data();
    void traces();
    void gridEdge_data();
    void gridEdge();
    void runIgnoresLeftoverCells();
    void sameMapTwice();
    void report_data();
    void report();
};

void TestRoute::traces_data() {
    QTest::addColumn<QByteArrayList>("map");
    QTest::addColumn<QByteArray>("moves");
    QTest::addColumn<QByteArrayList>("after");

    QTest::newRow("straight") << QByteArrayList{"S:::C"}
                              << QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n")
                              << QByteArrayList{"SNNNQ"};
    // From (2, 1) the search tries right below before right, so (3, 2) is driven and the corner
    // (3, 1) stays ':'. The step turns from (1, 0) into (1, -1), written 0,-1, and then into (0,
    // -1), written -1,0.
    QTest::newRow("cut corner") << QByteArrayList{"S::X", "XX:X", "XX:X", "XXCX"}
                                << QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n")
                                << QByteArrayList{"SN:X", "XXNX", "XXNX", "XXQX"};
    // At (3, 2) the goal (4, 1) is already a neighbour, but the route cell above goes first: the
    // step (1, -1) becomes (0, 1), written -1,2. Only from (3, 1) is the goal entered, with the
    // step (1, 0), written 1,-1.
    QTest::newRow("back into a cut corner")
        << QByteArrayList{"S::C", "XX:X"} << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n1,-1\r\n")
        << QByteArrayList{"SNNQ", "XXNX"};
    QTest::newRow("back into a cut corner and on")
        << QByteArrayList{"S::X", "XX::C"} << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n1,-2\r\n0,1\r\n")
        << QByteArrayList{"SNNX", "XXNNQ"};
    // Both branches touch (2, 2). Right below is tried before right above, so the lower branch is
    // driven and the upper one keeps its cells.
    QTest::newRow("fork: first branch in search order")
        << QByteArrayList{"XX::C", "S:XXX", "XX::C"} << QByteArray("1,0\r\n0,-1\r\n0,1\r\n0,0\r\n")
        << QByteArrayList{"XX::C", "SNXXX", "XXNNQ"};
    QTest::newRow("goal right of start")
        << QByteArrayList{"SC"} << QByteArray("1,0\r\n") << QByteArrayList{"SQ"};
    QTest::newRow("goal above start")
        << QByteArrayList{"XC", "XS"} << QByteArray("0,1\r\n") << QByteArrayList{"XQ", "XS"};
    QTest::newRow("goal below left of start")
        << QByteArrayList{"XS", "CX"} << QByteArray("-1,-1\r\n") << QByteArrayList{"XS", "QX"};
    QTest::newRow("nothing next to start")
        << QByteArrayList{"S.:C"} << QByteArray("") << QByteArrayList{"S.:C"};
    QTest::newRow("route without goal next to its end")
        << QByteArrayList{"S::.C"} << QByteArray("1,0\r\n0,0\r\n") << QByteArrayList{"SNN.C"};
    QTest::newRow("no start: route from (1, 1)")
        << QByteArrayList{":.", ":C"} << QByteArray("1,-1\r\n-1,0\r\n1,1\r\n")
        << QByteArrayList{"N.", "NQ"};
    QTest::newRow("no start: goal at (1, 1)")
        << QByteArrayList{"C:"} << QByteArray("1,-1\r\n") << QByteArrayList{"Q:"};
    QTest::newRow("no start: nothing at (1, 1)")
        << QByteArrayList{".:", ":C"} << QByteArray("") << QByteArrayList{".:", ":C"};
}

void TestRoute::traces() {
    QFETCH(QByteArrayList, map);
    QFETCH(QByteArray, moves);
    QFETCH(QByteArrayList, after);
    TempFiles files;
    const auto movePath = files.path("a.txt");
    Grid grid;
    RunRecorder run;

    run.trace(grid, draw(grid, map), movePath);

    QVERIFY(std::filesystem::exists(movePath));
    QCOMPARE(readBytes(movePath), moves);
    QCOMPARE(run.moves, moveLines(moves));
    // Row 0 and the first row below the map must look as in a new grid: tracing writes nothing
    // around the map.
    QCOMPARE(wholeRow(grid, 0), freshRow(""));
    for (int y = 1; y <= after.size(); ++y)
        QCOMPARE(wholeRow(grid, y), freshRow(after[y - 1]));
    QCOMPARE(wholeRow(grid, static_cast<int>(after.size()) + 1), freshRow(""));
}

// Each shape is traced once touching column or row 260 and once 100 cells further in, on a map
// of 260 x 260 cells.
void TestRoute::gridEdge_data() {
    QTest::addColumn<QByteArrayList>("shape");
    QTest::addColumn<Position>("origin");
    QTest::addColumn<QByteArray>("moves");
    QTest::addColumn<QByteArrayList>("after");

    // At (259, 255) the cell right below is found before the corner (260, 255), which therefore
    // stays ':'. The rest runs down column 260 to the goal at (260, 260).
    const QByteArrayList down{"S:::::", "XXXXX:", "XXXXX:", "XXXXX:", "XXXXX:", "XXXXXC"};
    const QByteArray downMoves =
        "1,0\r\n0,0\r\n0,0\r\n0,0\r\n0,-1\r\n-1,0\r\n0,0\r\n0,0\r\n0,0\r\n";
    const QByteArrayList downAfter{"SNNNN:", "XXXXXN", "XXXXXN", "XXXXXN", "XXXXXN", "XXXXXQ"};
    QTest::newRow("down column 260") << down << Position{255, 255} << downMoves << downAfter;
    QTest::newRow("down column 160") << down << Position{155, 155} << downMoves << downAfter;

    // Here the corner (255, 260) is driven, because below is tried before right below. The turn
    // from the step (0, -1) to (1, 0) is written 1,1.
    const QByteArrayList along{"SXXXXX", ":XXXXX", ":XXXXX", ":XXXXX", ":XXXXX", ":::::C"};
    const QByteArray alongMoves =
        "0,-1\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n1,1\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n";
    const QByteArrayList alongAfter{"SXXXXX", "NXXXXX", "NXXXXX", "NXXXXX", "NXXXXX", "NNNNNQ"};
    QTest::newRow("along row 260") << along << Position{255, 255} << alongMoves << alongAfter;
    QTest::newRow("along row 160") << along << Position{155, 155} << alongMoves << alongAfter;
}

void TestRoute::gridEdge() {
    QFETCH(QByteArrayList, shape);
    QFETCH(Position, origin);
    QFETCH(QByteArray, moves);
    QFETCH(QByteArrayList, after);
    TempFiles files;
    Grid grid;
    fillWith(grid, trasa::code::NoRoad);
    RunRecorder run;

    run.trace(grid, draw(grid, shape, origin), files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")), moves);
    for (int r = 0; r < after.size(); ++r)
        QCOMPARE(cells(grid, origin.y + r, origin.x, 6), after[r]);
}

// The run clears the grid, so an earlier map's cells play no part in the next run.
void TestRoute::runIgnoresLeftoverCells() {
    QByteArrayList big(10, "XXXXXXXXXX");
    // This map has no start and an 'X' at (1, 1), so nothing is driven and its ':' and 'C' cells
    // remain. If they outlived this run, the ':' at (4, 2) would touch (3, 1), where the next
    // map's route ends, and lengthen that route.
    big[1] = "XXX:::CXXX";
    TempFiles files;
    Grid grid;
    RunRecorder run;
    run.run(grid, files.write("big.txt", windowsText(big)), files.path("a.txt"));
    QCOMPARE(readBytes(files.path("a.txt")), QByteArray(""));

    const trasa::RunResult result = run.run(
        grid, files.write("small.txt", windowsText({"S::", "XXX", "XXX"})), files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")), QByteArray("1,0\r\n0,0\r\n"));
    QCOMPARE(result.trace.moves, 2);
    QVERIFY(!result.trace.goalReached);
    QCOMPARE(result.trace.end, (Position{3, 1}));
    QCOMPARE(result.unvisited, 0);
    QCOMPARE(wholeRow(grid, 1), freshRow("SNN"));
    QCOMPARE(wholeRow(grid, 2), freshRow("XXX"));
    QCOMPARE(wholeRow(grid, 3), freshRow("XXX"));
    for (int y = 4; y <= trasa::kMaxIndex; ++y)
        QCOMPARE(wholeRow(grid, y), freshRow(""));
}

// The second run reads the map anew, so the cells driven by the first are ':' again. The move file
// is replaced, while the recorder collects the lines of both runs. At (3, 2) the route cell above
// wins over the goal below, so the lower 'C' is never entered.
void TestRoute::sameMapTwice() {
    TempFiles files;
    const auto mapPath = files.write("map.txt", windowsText({"S::C", "XX:X", "XXCX"}));
    const auto movePath = files.path("a.txt");
    const QByteArray moves = "1,0\r\n0,-1\r\n-1,2\r\n1,-1\r\n";
    Grid grid;
    RunRecorder run;

    run.run(grid, mapPath, movePath);
    QCOMPARE(readBytes(movePath), moves);
    run.run(grid, mapPath, movePath);

    QCOMPARE(readBytes(movePath), moves);
    QCOMPARE(run.moves, moveLines(moves) + moveLines(moves));
    QCOMPARE(cells(grid, 1, 1, 4), QByteArray("SNNQ"));
    QCOMPARE(cells(grid, 2, 1, 4), QByteArray("XXNX"));
    QCOMPARE(cells(grid, 3, 1, 4), QByteArray("XXCX"));
}

void TestRoute::report_data() {
    QTest::addColumn<QByteArrayList>("map");
    QTest::addColumn<bool>("leftovers"); // the grid holds route cells everywhere before the read
    QTest::addColumn<QString>("report");

    // The cell right below the start, (2, 2), is driven first and lies next to the goal. The route
    // cell above it goes first, though, and from (2, 1) the goal is out of reach. No route cell is
    // left over, so the report does not mention any.
    QTest::newRow("goal beside a cut corner, not reached")
        << QByteArrayList{"S:X", "X:X", "XXC"} << false
        << "Tahů: 2, cíl nedosažen: trasa končí na řádku 1, ve sloupci 2.";
    QTest::newRow("reached, a cut corner left")
        << QByteArrayList{"S::X", "XX:X", "XX:X", "XXCX"} << false
        << "Tahů: 4, cíl dosažen. Neprojeté buňky trasy: 1.";
    QTest::newRow("reached, all driven, two digits")
        << QByteArrayList{"S:::::::::::C"} << false << "Tahů: 12, cíl dosažen.";
    QTest::newRow("goal step only") << QByteArrayList{"SC"} << false << "Tahů: 1, cíl dosažen.";
    QTest::newRow("nothing next to the start")
        << QByteArrayList{"S.:C"} << false
        << "Tahů: 0, cíl nedosažen: trasa končí na řádku 1, ve sloupci 1. Neprojeté buňky trasy: "
           "1.";
    // Driven in this order: (4, 2), (3, 3), (2, 4), (2, 3), (3, 2), (4, 1). At (2, 4) the goal (1,
    // 4) is adjacent, but the route cell above is still open, and the last cell has no goal beside
    // it.
    QTest::newRow("staircase passes its goal and ends beside the start")
        << QByteArrayList{"XXX:S", "XX::X", "X::XX", "C:XXX"} << false
        << "Tahů: 6, cíl nedosažen: trasa končí na řádku 1, ve sloupci 4.";
    QTest::newRow("no start, nothing at (1, 1)")
        << QByteArrayList{".:", ":C"} << false
        << "Tahů: 0, cíl nedosažen: mapa nemá start S. Neprojeté buňky trasy: 2.";
    QTest::newRow("no start, route from (1, 1) without goal")
        << QByteArrayList{":.", ":X"} << false << "Tahů: 2, cíl nedosažen: mapa nemá start S.";
    QTest::newRow("no start, route from (1, 1) into the goal")
        << QByteArrayList{":.", ":C"} << false << "Tahů: 3, cíl dosažen.";
    QTest::newRow("only route cell in column 260, driven")
        << QByteArrayList{QByteArray(258, 'X') + "S:"} << false
        << "Tahů: 1, cíl nedosažen: trasa končí na řádku 1, ve sloupci 260.";
    QTest::newRow("only route cell in column 260, not driven")
        << QByteArrayList{"S" + QByteArray(258, 'X') + ":"} << false
        << "Tahů: 0, cíl nedosažen: trasa končí na řádku 1, ve sloupci 1. Neprojeté buňky trasy: "
           "1.";
    QByteArrayList lowest(259, QByteArray());
    lowest << QByteArray(258, 'X') + "S:";
    QTest::newRow("route ends at (260, 260)")
        << lowest << false << "Tahů: 1, cíl nedosažen: trasa končí na řádku 260, ve sloupci 260.";
    // Only the ':' at (3, 1) counts. The cell (3, 2) lies past the end of "XX" and the lower rows
    // are not in the map, though all of them hold ':' from before. The 'X' cells beside the start
    // keep the route from moving at all.
    QTest::newRow("cells past a line's end and below the map are not the map's")
        << QByteArrayList{"SX:", "XX"} << true
        << "Tahů: 0, cíl nedosažen: trasa končí na řádku 1, ve sloupci 1. Neprojeté buňky trasy: "
           "1.";
}

void TestRoute::report() {
    QFETCH(QByteArrayList, map);
    QFETCH(bool, leftovers);
    QFETCH(QString, report);
    TempFiles files;
    Grid grid;
    if (leftovers)
        fillWith(grid, trasa::code::Route);
    RunRecorder run;

    // Read and traced on the grid as it is, with what it holds before.
    trasa::RunResult result;
    result.map = run.read(grid, files.write("map.txt", windowsText(map)));
    result.trace = run.trace(grid, result.map.start, files.path("a.txt"));
    result.unvisited = trasa::unvisitedRouteCells(grid, result.map);

    QCOMPARE(result.trace.moves, run.moves.size());
    QCOMPARE(QString::fromStdString(trasa::routeReport(result)), report);
}

QTEST_APPLESS_MAIN(TestRoute)
#include "tst_route.moc"
