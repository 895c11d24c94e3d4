/*
 * Checks what a run reports and leaves behind when its input or output fails. Failures come from a
 * probe that breaks one numbered file operation, from paths that cannot be opened and from a
 * device that is always full. The tests then compare the recorded calls, the grid, the files and
 * the number of open files with what the run should have reached by that point. The error codes
 * and their texts are checked separately.
 */
#include "counting_probe.h"
#include "device_nodes.h"
#include "grid_rows.h"
#include "io_error.h"
#include "open_files.h"
#include "privileged.h"
#include "run_recorder.h"
#include "temp_files.h"
#include "test_maps.h"

#include <QScopeGuard>
#include <QTest>

#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>

using trasa::EInOutError;
using trasa::Grid;
using trasa::IoError;
using trasa::Position;
using trasa::test::CountingProbe;
using trasa::test::Device;
using trasa::test::makeDevice;
using trasa::test::openFileCount;

namespace {

// A map of two lines with three route steps and a goal step, and what its run gives.
struct SmallMap {
    QByteArrayList rows{"S::C", "XX:X"};
    QByteArrayList listing{"4 S::C", "3 XX:X"};
    // A move is the change of the step since the move before, with the vertical sign turned round.
    // From S at 1,1 the steps are (1,0), (1,1), (0,-1) and (1,0). The second differs from the
    // first by (0,1), written "0,-1"; the third from the second by (-1,-2), written "-1,2".
    QByteArrayList moves{"1,0", "0,-1", "-1,2", "1,-1"};
    // Cells are column, then row, both from 1. The marks stand in the order of the moves, so the
    // first n of them give the grid after n moves. The last one replaces the goal C.
    QList<std::pair<Position, char>> marks{
        {{2, 1}, 'N'}, {{3, 2}, 'N'}, {{3, 1}, 'N'}, {{4, 1}, 'Q'}};
};

// The code and message of the input/output error that `run` ends with; (0, "") when it succeeds.
std::pair<int, QByteArray> ioFailure(const std::function<void()>& run) {
    // An exception of an unrelated type is not caught here and leaves the function.
    try {
        run();
    } catch (const EInOutError& error) {
        return {error.errorCode(), error.what()};
    }
    return {0, {}};
}

int countCells(const Grid& grid, char c) {
    int count = 0;
    for (int y = 0; y <= trasa::kMaxIndex; ++y)
        count += int(wholeRow(grid, y).count(c));
    return count;
}

} // namespace

class TestFailures : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name, the slot's own plus _data, so the two must be
    // renamed together.
    void messages_data();
    void messages();
    void errorTextEndsInAFullStop_data();
    void errorTextEndsInAFullStop();
    void failingOperation_data();
    void failingOperation();
    void fileNotOpened_data();
    void fileNotOpened();
    void diskFull_data();
    void diskFull();
};

// The codes by number, as the system gives them and the user reads them.
void TestFailures::messages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("2") << 2 << QByteArray("File not found");
    QTest::newRow("3") << 3 << QByteArray("Invalid filename");
    QTest::newRow("4") << 4 << QByteArray("Too many open files");
    QTest::newRow("5") << 5 << QByteArray("File access denied");
    QTest::newRow("100") << 100 << QByteArray("Read beyond end of file");
    QTest::newRow("101") << 101 << QByteArray("Disk full");
    QTest::newRow("106") << 106 << QByteArray("Invalid numeric input");
    // Codes without a text of their own, zero and negative ones included, show their number.
    QTest::newRow("32") << 32 << QByteArray("I/O error 32");
    QTest::newRow("112") << 112 << QByteArray("I/O error 112");
    QTest::newRow("0") << 0 << QByteArray("I/O error 0");
    QTest::newRow("-1") << -1 << QByteArray("I/O error -1");
}

void TestFailures::messages() {
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QCOMPARE(QByteArray::fromStdString(trasa::ioErrorMessage(code)), message);
    const EInOutError error(code);
    QCOMPARE(error.errorCode(), code);
    QCOMPARE(QByteArray(error.what()), message);
}

void TestFailures::errorTextEndsInAFullStop_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    // The rows fit one rule on the last byte: above the full stop (0x2E) a stop is added,
    // otherwise the text stays. The last byte of á in UTF-8 is 0xA1, which counts as above only
    // when bytes are compared unsigned.
    QTest::newRow("letter") << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("digit") << QByteArray("I/O error 112") << QByteArray("I/O error 112.");
    QTest::newRow("full stop") << QByteArray("Hotovo.") << QByteArray("Hotovo.");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("space") << QByteArray("a ") << QByteArray("a ");
    QTest::newRow("hyphen, below the full stop") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("slash, just above it") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("exclamation mark") << QByteArray("Pozor!") << QByteArray("Pozor!");
    QTest::newRow("closing parenthesis") << QByteArray("(a)") << QByteArray("(a)");
    QTest::newRow("Czech letter") << QByteArray("Mapa je příliš velká")
                                  << QByteArray("Mapa je příliš velká.");
}

void TestFailures::errorTextEndsInAFullStop() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(trasa::errorText(message.toStdString())), shown);
}

// The run's text-file operations in order; the row fails the one numbered failAt.
void TestFailures::failingOperation_data() {
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("dimensions");
    QTest::addColumn<int>("moves");

    // A row failing operation n expects the effects of the n - 1 before it. A map line takes two
    // operations, an end test and a read, so failing the fourth leaves one line listed.
    QTest::newRow("open map") << 1 << 0 << false << 0;
    QTest::newRow("end test before line 1") << 2 << 0 << false << 0;
    QTest::newRow("read line 1") << 3 << 0 << false << 0;
    QTest::newRow("end test before line 2") << 4 << 1 << false << 0;
    QTest::newRow("read line 2") << 5 << 1 << false << 0;
    QTest::newRow("end test after line 2") << 6 << 2 << false << 0;
    // The dimensions are already reported here: that happens after the last end test and before
    // the map is closed.
    QTest::newRow("close map") << 7 << 2 << true << 0;
    QTest::newRow("create move file") << 8 << 2 << true << 0;
    QTest::newRow("write move 1") << 9 << 2 << true << 0;
    QTest::newRow("write move 2") << 10 << 2 << true << 1;
    QTest::newRow("write move 3") << 11 << 2 << true << 2;
    QTest::newRow("write goal move") << 12 << 2 << true << 3;
    QTest::newRow("close move file") << 13 << 2 << true << 4;
    // The run has 13 operations, so the probe never reaches 14. If the run gains or loses one,
    // this number, the one in failingOperation() and the rows after the change must follow.
    QTest::newRow("none: the run completes") << 14 << 2 << true << 4;
}

void TestFailures::failingOperation() {
    QFETCH(int, failAt);
    QFETCH(int, listed);
    QFETCH(bool, dimensions);
    QFETCH(int, moves);
    const bool completes = failAt == 14;
    const SmallMap small;
    TempFiles files;
    const auto mapPath = files.write("map.txt", windowsText(small.rows));
    // A failed run leaves the move file of the run before.
    const QByteArray before = "0,0\r\n";
    const auto movePath = files.write("a.txt", before);
    Grid grid;
    RunRecorder run;
    CountingProbe probe(failAt);
    const int openBefore = openFileCount();

    try {
        run.run(grid, mapPath, movePath, &probe);
        QVERIFY2(completes, "no failure");
        QCOMPARE(probe.count(), failAt - 1);
    } catch (const EInOutError& error) {
        QVERIFY2(!completes, error.what());
        QCOMPARE(error.errorCode(), CountingProbe::kInjectedError);
        QCOMPARE(error.what(), "I/O error 29");
        // The failed operation is the last one counted: after it the run makes no further probed
        // call.
        QCOMPARE(probe.count(), failAt);
    }

    QCOMPARE(run.listing, small.listing.first(listed));
    QCOMPARE(run.dimensionsCalls, dimensions ? 1 : 0);
    QCOMPARE(run.moves, small.moves.first(moves));
    // The expected grid is rebuilt from the same prefixes: the listed rows first, then the marks
    // over them. Failing operation 11 leaves two moves, so 2,1 and 3,2 hold N while 3,1 is still a
    // colon.
    Grid expected;
    draw(expected, small.rows.first(listed));
    for (const auto& [cell, mark] : small.marks.first(moves))
        expected.set(cell, mark);
    // The map fills rows 1 and 2; rows 0 and 3 show that nothing was written beside it.
    for (int y = 0; y <= 3; ++y)
        QCOMPARE(wholeRow(grid, y), wholeRow(expected, y));
    QCOMPARE(readBytes(movePath), completes ? windowsText(small.moves) : before);
    // Only map.txt and a.txt may be in the folder; a leftover temporary file would make three.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(files.path("")),
                           std::filesystem::directory_iterator()),
             2);

    // The skip comes last, so that everything above is checked even where open files cannot be
    // counted.
    if (openBefore < 0)
        QSKIP("open files cannot be counted here");
    QCOMPARE(openFileCount(), openBefore);
}

void TestFailures::fileNotOpened_data() {
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("moveName");
    QTest::addColumn<IoError>("code");
    QTest::addColumn<QByteArray>("message");
    // Whether the map is read before the failure.
    QTest::addColumn<bool>("mapRead");

    QTest::newRow("map: missing file")
        << "none.txt"
        << "a.txt" << IoError::FileNotFound << QByteArray("File not found") << false;
    QTest::newRow("map: missing folder")
        << "none/map.txt"
        << "a.txt" << IoError::PathNotFound << QByteArray("Invalid filename") << false;
    QTest::newRow("map: folder") << "folder"
                                 << "a.txt" << IoError::AccessDenied
                                 << QByteArray("File access denied") << false;
    // The move file is created only after the whole map is read, so these rows expect the listing
    // and the dimensions but no moves.
    QTest::newRow("moves: missing folder")
        << "map.txt"
        << "none/a.txt" << IoError::PathNotFound << QByteArray("Invalid filename") << true;
    QTest::newRow("moves: folder")
        << "map.txt"
        << "folder" << IoError::AccessDenied << QByteArray("File access denied") << true;
}

void TestFailures::fileNotOpened() {
    QFETCH(QString, mapName);
    QFETCH(QString, moveName);
    QFETCH(IoError, code);
    QFETCH(QByteArray, message);
    QFETCH(bool, mapRead);
    TempFiles files;
    // The rows named "folder" need this directory; "none" is deliberately not made.
    std::filesystem::create_directory(files.path("folder"));
    const SmallMap small;
    files.write("map.txt", windowsText(small.rows));
    Grid grid;
    RunRecorder run;
    const int openBefore = openFileCount();

    QCOMPARE(ioFailure([&] {
                 run.run(grid, files.path(qPrintable(mapName)), files.path(qPrintable(moveName)));
             }),
             std::pair(static_cast<int>(code), message));

    QCOMPARE(run.listing, mapRead ? small.listing : QByteArrayList());
    QCOMPARE(run.dimensionsCalls, mapRead ? 1 : 0);
    QVERIFY(run.moves.isEmpty());
    // Five cells are compared for a map four wide: the fifth must still be zero, and all five when
    // the map was not read.
    QCOMPARE(cells(grid, 1, 1, 5), mapRead ? small.rows[0] + '\0' : QByteArray(5, '\0'));
    QCOMPARE(cells(grid, 2, 1, 5), mapRead ? small.rows[1] + '\0' : QByteArray(5, '\0'));
    QVERIFY(!std::filesystem::exists(files.path("a.txt")));
    if (openBefore < 0)
        QSKIP("open files cannot be counted here");
    QCOMPARE(openFileCount(), openBefore);
}

// A full disk fails the write that overflows the buffer, or else the closing.
void TestFailures::diskFull_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<bool>("atWrite");

    QTest::newRow("few lines: at the close") << windowsText(SmallMap().rows) << false;
    QTest::newRow("many lines: at a write") << serpentine(60) << true;
}

void TestFailures::diskFull() {
    QFETCH(QByteArray, map);
    QFETCH(bool, atWrite);
    TempFiles files;
    const std::filesystem::path full = makeDevice(files.path(""), "full", Device::Full);
    if (full.empty())
        SKIP_UNPRIVILEGED("no device nodes can be made here");
    const auto mapPath = files.write("map.txt", map);
    // The same map is first run into an ordinary file, which gives the full moves and grid to
    // compare with. The failing run needs a grid of its own because a run marks the grid it gets.
    Grid reference;
    RunRecorder complete;
    complete.run(reference, mapPath, files.path("a.txt"));
    Grid grid;
    RunRecorder run;
    const int openBefore = openFileCount();

    // This code shows by number: the text "Disk full" belongs to 101, not to 112.
    QCOMPARE(ioFailure([&] { run.run(grid, mapPath, full); }),
             std::pair(static_cast<int>(IoError::DiskFull), QByteArray("I/O error 112")));

    if (atWrite) {
        // Some moves must have gone through, but not all; otherwise the failure did not come in
        // the middle of the writing.
        QVERIFY(run.moves.size() > 0);
        QVERIFY(run.moves.size() < complete.moves.size());
        QCOMPARE(run.moves, complete.moves.first(run.moves.size()));
        // The failing step is neither listed nor marked.
        QCOMPARE(countCells(grid, 'N'), run.moves.size());
    } else {
        // At the close all steps have already been recorded and marked, so only the file is lost
        // and the grid equals the reference.
        QCOMPARE(run.moves, complete.moves);
        for (int y = 0; y <= 3; ++y)
            QCOMPARE(wholeRow(grid, y), wholeRow(reference, y));
    }
    QCOMPARE(openFileCount(), openBefore);
}

QTEST_APPLESS_MAIN(TestFailures)
#include "tst_failures.moc"
