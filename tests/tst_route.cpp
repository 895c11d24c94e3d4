#include "grid_rows.h"
#include "route.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QTest>

using trasa::Grid;
using trasa::Position;

Q_DECLARE_METATYPE(trasa::Position)

namespace {

// The move lines as the move sink receives them.
QByteArrayList moveLines(const QByteArray& moveFile) {
    QByteArrayList result = moveFile.split('\n');
    result.removeLast();
    for (QByteArray& line : result)
        line.chop(1);
    return result;
}

void fillWithNoRoad(Grid& grid) {
    for (int y = 1; y <= trasa::kMaxIndex; ++y)
        for (int x = 1; x <= trasa::kMaxIndex; ++x)
            grid.set({x, y}, trasa::code::NoRoad);
}

} // namespace

class TestRoute : public QObject {
    Q_OBJECT

private slots:
    void traces_data();
    void traces();
    void gridEdge_data();
    void gridEdge();
    void stepsIntoLeftoverCells();
    void sameMapTwice();
};

void TestRoute::traces_data() {
    QTest::addColumn<QByteArrayList>("map");
    QTest::addColumn<QByteArray>("moves");
    QTest::addColumn<QByteArrayList>("after");

    QTest::newRow("straight") << QByteArrayList{"S:::C"}
                              << QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n")
                              << QByteArrayList{"SNNNQ"};
    QTest::newRow("cut corner") << QByteArrayList{"S::X", "XX:X", "XX:X", "XXCX"}
                                << QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n")
                                << QByteArrayList{"SN:X", "XXNX", "XXNX", "XXQX"};
    QTest::newRow("back into a cut corner")
        << QByteArrayList{"S::C", "XX:X"} << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n1,-1\r\n")
        << QByteArrayList{"SNNQ", "XXNX"};
    QTest::newRow("back into a cut corner and on")
        << QByteArrayList{"S::X", "XX::C"} << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n1,-2\r\n0,1\r\n")
        << QByteArrayList{"SNNX", "XXNNQ"};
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

    const QByteArrayList down{"S:::::", "XXXXX:", "XXXXX:", "XXXXX:", "XXXXX:", "XXXXXC"};
    const QByteArray downMoves =
        "1,0\r\n0,0\r\n0,0\r\n0,0\r\n0,-1\r\n-1,0\r\n0,0\r\n0,0\r\n0,0\r\n";
    const QByteArrayList downAfter{"SNNNN:", "XXXXXN", "XXXXXN", "XXXXXN", "XXXXXN", "XXXXXQ"};
    QTest::newRow("down column 260") << down << Position{255, 255} << downMoves << downAfter;
    QTest::newRow("down column 160") << down << Position{155, 155} << downMoves << downAfter;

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
    fillWithNoRoad(grid);
    RunRecorder run;

    run.trace(grid, draw(grid, shape, origin), files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")), moves);
    for (int r = 0; r < after.size(); ++r)
        QCOMPARE(cells(grid, origin.y + r, origin.x, 6), after[r]);
}

void TestRoute::stepsIntoLeftoverCells() {
    QByteArrayList big(10, "XXXXXXXXXX");
    big[1] = "XXX:::CXXX";
    TempFiles files;
    Grid grid;
    RunRecorder run;
    run.run(grid, files.write("big.txt", windowsText(big)), files.path("a.txt"));
    QCOMPARE(readBytes(files.path("a.txt")), QByteArray(""));

    run.run(grid, files.write("small.txt", windowsText({"S::", "XXX", "XXX"})),
            files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")),
             QByteArray("1,0\r\n0,0\r\n0,-1\r\n0,1\r\n0,0\r\n0,0\r\n"));
    QCOMPARE(cells(grid, 1, 1, 10), QByteArray("SNNXXXXXXX"));
    QCOMPARE(cells(grid, 2, 1, 10), QByteArray("XXXNNNQXXX"));
}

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

QTEST_APPLESS_MAIN(TestRoute)
#include "tst_route.moc"
