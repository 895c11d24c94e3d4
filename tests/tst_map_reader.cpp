/*
 * Reads maps from temporary files into a Grid and checks what the reader leaves behind: the cells,
 * the listing, the start and the dimensions. Accepted maps are tried up to the full 260 by 260
 * cells, and a second read into a used grid must leave the cells outside the new map alone. Maps
 * that are too large must end in MapTooLargeError, with the lines before the refused one already
 * listed and stored, no dimensions reported and no file left open.
 */
#include "counting_probe.h"
#include "grid_rows.h"
#include "map_reader.h"
#include "open_files.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QTest>

#include <fstream>
#include <optional>
#include <string>

using trasa::Grid;
using trasa::MapInfo;
using trasa::MapTooLargeError;
using trasa::Position;
using trasa::test::CountingProbe;
using trasa::test::openFileCount;

// Lets a Position pass through addColumn and QFETCH as test data.
Q_DECLARE_METATYPE(trasa::Position)

namespace {

// Bytes read by this process so far, where the system reports it.
std::optional<long long> bytesRead() {
    // The file holds pairs such as "rchar: 1234". Where it does not exist, the stream fails at
    // once, the loop is skipped and the result is empty.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        // Counts the bytes that read calls have returned to the process, including those for this
        // file, so a difference of two values comes out slightly high.
        if (key == "rchar:")
            return value;
    }
    return std::nullopt;
}

} // namespace

// Each slot builds its own grid, files and recorder, so the tests share no state and may run in
// any order.
class TestMapReader : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void keepsCellsOutsideNewMap();
    void acceptsFullGrid();
    void refusesOversize_data();
    void refusesOversize();
    void refusesBigFileEarly();
};

// The number before each listed line is its length minus its row plus 1: "XSXX" in row 2 gives 4 -
// 2 + 1 = 3, and an empty line in row 3 gives -2. A Position holds the column first, then the row.
void TestMapReader::reads_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<Position>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");

    QTest::newRow("three lines of four")
        << QByteArray("XXXX\r\nXSXX\r\nXXXX\r\n") << QByteArrayList{"4 XXXX", "3 XSXX", "2 XXXX"}
        << Position{2, 2} << 4 << 3;
    QTest::newRow("one line") << QByteArray("S::C") << QByteArrayList{"4 S::C"} << Position{1, 1}
                              << 4 << 1;
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << Position{} << 0 << 0;
    // A line end closes a row, even an empty one, but opens no further row: this file has 1 row
    // and the empty file has 0.
    QTest::newRow("one line end") << QByteArray("\r\n") << QByteArrayList{"0 "} << Position{} << 0
                                  << 1;
    QTest::newRow("ends in empty line")
        << QByteArray("S:::\r\n::C\r\n\r\n") << QByteArrayList{"4 S:::", "2 ::C", "-2 "}
        << Position{1, 1} << 0 << 3;
    QTest::newRow("LF and CR LF mixed")
        << QByteArray("XSX\n:::\r\nC\n") << QByteArrayList{"3 XSX", "2 :::", "-1 C"}
        << Position{2, 1} << 1 << 3;
    // A CR without LF takes no cell and ends no line, so the five bytes before the line end become
    // four cells.
    QTest::newRow("lone CR shifts the rest left")
        << QByteArray("XS\rX:\r\n") << QByteArrayList{"4 XSX:"} << Position{2, 1} << 4 << 1;
    // Character 26 at the start of a line ends the map, so rows and width come from the two lines
    // before it. In the next case it stands inside a line and is an ordinary cell.
    QTest::newRow("26 first in line 3")
        << QByteArray("S:\r\n:C\r\n\032XS\r\n") << QByteArrayList{"2 S:", "1 :C"} << Position{1, 1}
        << 2 << 2;
    QTest::newRow("26 inside a line")
        << QByteArray("S\032:\r\n") << QByteArrayList{"3 S\032:"} << Position{1, 1} << 3 << 1;
    QTest::newRow("last S wins") << QByteArray("S..\r\n.SS\r\n...\r\n")
                                 << QByteArrayList{"3 S..", "2 .SS", "1 ..."} << Position{3, 2} << 3
                                 << 3;
    QTest::newRow("lower-case s is no start")
        << QByteArray("s:C") << QByteArrayList{"3 s:C"} << Position{} << 3 << 1;
    QTest::newRow("width from last line only")
        << QByteArray("XXXXXX\r\nXX\r\nXXX") << QByteArrayList{"6 XXXXXX", "1 XX", "1 XXX"}
        << Position{} << 3 << 3;

    // Line lengths grow by one per row, so length minus row plus 1 stays 256 in every row. Only
    // the last line ends in S, which puts the start at column 260 of row 5.
    QByteArrayList longLines;
    QByteArrayList longListing;
    for (int length = 256; length <= 260; ++length) {
        longLines.append(QByteArray(length - 1, '.') + (length == 260 ? 'S' : 'C'));
        longListing.append("256 " + longLines.back());
    }
    QTest::newRow("lines of 256 to 260")
        << windowsText(longLines) << longListing << Position{260, 5} << 260 << 5;
}

void TestMapReader::reads() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, listing);
    QFETCH(Position, start);
    QFETCH(int, width);
    QFETCH(int, rows);
    TempFiles files;
    Grid grid;
    RunRecorder run;

    const MapInfo info = run.read(grid, files.write("map.txt", content));

    QCOMPARE(run.listing, listing);
    QCOMPARE(info.start, start);
    QCOMPARE(info.width, width);
    QCOMPARE(info.rows, rows);
    QCOMPARE(run.dimensionsCalls, 1);
    QCOMPARE(run.width, width);
    QCOMPARE(run.rows, rows);
    // Each line is stored as listed, nothing past its end, nothing in row 0 or below the map.
    QCOMPARE(wholeRow(grid, 0), freshRow(""));
    for (int y = 1; y <= rows; ++y) {
        const QByteArray& listed = listing[y - 1];
        // The first space ends the number, so the rest is the map line itself, even if it is empty
        // or has spaces of its own.
        QCOMPARE(wholeRow(grid, y), freshRow(listed.mid(listed.indexOf(' ') + 1)));
    }
    // Looks one row below the map, so a data row added to this test must have fewer than 260 rows.
    QCOMPARE(wholeRow(grid, rows + 1), freshRow(""));
}

void TestMapReader::keepsCellsOutsideNewMap() {
    TempFiles files;
    Grid grid;
    RunRecorder run;
    QByteArrayList big;
    // A letter of its own for each row, a to j, shows which row a leftover cell came from.
    for (char c = 'a'; c < 'a' + 10; ++c)
        big.append(QByteArray(10, c));
    run.read(grid, files.write("big.txt", windowsText(big)));

    // The lines are 3, 2 and 1 cells long, so 7, 8 and 9 old letters must remain behind them.
    // Column 11 was in neither map and stays zero.
    const MapInfo info = run.read(grid, files.write("small.txt", "S:C\r\n::\r\nX"));

    QCOMPARE(info.width, 1);
    QCOMPARE(info.rows, 3);
    QCOMPARE(cells(grid, 1, 1, 11), QByteArray("S:Caaaaaaa") + '\0');
    QCOMPARE(cells(grid, 2, 1, 11), QByteArray("::bbbbbbbb") + '\0');
    QCOMPARE(cells(grid, 3, 1, 11), QByteArray("Xccccccccc") + '\0');
    for (int y = 4; y <= 10; ++y)
        QCOMPARE(cells(grid, y, 1, 11), big[y - 1] + '\0');
}

void TestMapReader::acceptsFullGrid() {
    QByteArrayList rows(trasa::kMaxIndex, QByteArray(trasa::kMaxIndex, 'X'));
    // The list's rows share one buffer until one is written to; this write detaches the last row,
    // so the others keep their X.
    rows.back().back() = 'S';
    TempFiles files;
    Grid grid;
    RunRecorder run;

    const MapInfo info = run.read(grid, files.write("map.txt", windowsText(rows)));

    QCOMPARE(info.start, (Position{260, 260}));
    QCOMPARE(info.width, 260);
    QCOMPARE(info.rows, 260);
    QCOMPARE(run.dimensionsCalls, 1);
    QCOMPARE(run.listing.size(), 260);
    // First and last number by the listing's rule: 260 - 1 + 1 = 260 and 260 - 260 + 1 = 1.
    QCOMPARE(run.listing.front(), "260 " + rows.front());
    QCOMPARE(run.listing.back(), "1 " + rows.back());
    QCOMPARE(grid.at({260, 260}), 'S');
}

void TestMapReader::refusesOversize_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("listing");

    // One more than the longest line allowed. The refused line must not be listed, so only "3 S::"
    // is expected in both cases.
    const QByteArray tooLong(261, 'X');
    QTest::newRow("261-character line")
        << windowsText({"S::", tooLong, "..."}) << QByteArrayList{"3 S::"};
    QTest::newRow("261-character last line")
        << QByteArray("S::\r\n") + tooLong << QByteArrayList{"3 S::"};

    // Row 261 is the first one refused, so 260 rows are listed before the error: lines of one dot
    // run from 1 down to -258, the empty lines below from 0 down to -259.
    QByteArrayList dots(261, ".");
    QByteArrayList dotListing;
    for (int y = 1; y <= 260; ++y)
        dotListing.append(QByteArray::number(2 - y) + " .");
    QTest::newRow("261 lines") << windowsText(dots) << dotListing;

    QByteArrayList emptyListing;
    for (int y = 1; y <= 260; ++y)
        emptyListing.append(QByteArray::number(1 - y) + ' ');
    QTest::newRow("261 empty lines") << QByteArray("\n").repeated(261) << emptyListing;
}

void TestMapReader::refusesOversize() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, listing);
    TempFiles files;
    const auto file = files.write("map.txt", content);
    Grid grid;
    RunRecorder run;
    // Counted after the map file is written, so that only a file left open by the reader can
    // change the number.
    const int openBefore = openFileCount();

    try {
        run.read(grid, file);
        // QFAIL returns from the slot and throws nothing, so the handler below cannot swallow it.
        QFAIL("map accepted");
    } catch (const MapTooLargeError& error) {
        QCOMPARE(error.what(), "Mapa je příliš velká: nejvýše 260 řádků po 260 znacích");
    }

    QCOMPARE(run.listing, listing);
    // The dimensions are reported only for a map read to its end; a refused one must never get
    // that far.
    QCOMPARE(run.dimensionsCalls, 0);
    for (int y = 1; y <= listing.size(); ++y) {
        const QByteArray& listed = listing[y - 1];
        QCOMPARE(wholeRow(grid, y), freshRow(listed.mid(listed.indexOf(' ') + 1)));
    }
    // The refused line must leave no cells in its row. After 260 listed rows there is no such row
    // to look at, as 261 is past kMaxIndex.
    if (listing.size() < trasa::kMaxIndex)
        QCOMPARE(wholeRow(grid, static_cast<int>(listing.size()) + 1), freshRow(""));
    // A negative count means that open files cannot be counted on this system. The skip comes this
    // late so that the checks above have run in any case.
    if (openBefore < 0)
        QSKIP("open files cannot be counted here");
    QCOMPARE(openFileCount(), openBefore);
}

void TestMapReader::refusesBigFileEarly() {
    TempFiles files;
    const auto file = files.write("map.txt", "S::");
    // Makes a single line of 50,000,000 characters, which the reader must refuse without taking in
    // the whole file.
    std::filesystem::resize_file(file, 50'000'000); // zero bytes, no line end
    Grid grid;
    RunRecorder run;
    CountingProbe probe;
    const int openBefore = openFileCount();
    const std::optional<long long> readBefore = bytesRead();

    QVERIFY_THROWS_EXCEPTION(MapTooLargeError, run.read(grid, file, &probe));

    // Taken straight after the refusal, so that little besides the reader's own input lies between
    // the two values.
    const std::optional<long long> readAfter = bytesRead();
    QCOMPARE(probe.count(), 3); // open, end test, the refused line
    QVERIFY(run.listing.isEmpty());
    QCOMPARE(run.dimensionsCalls, 0);
    // The line begins with S, so a zero here shows that not even the start of a refused line is
    // stored.
    QCOMPARE(grid.at({1, 1}), '\0');
    if (openBefore < 0 || !readBefore || !readAfter)
        QSKIP("open files and bytes read cannot be counted here");
    QCOMPARE(openFileCount(), openBefore);
    // Relies on the skip above for both values being present. The limit is a fiftieth of the file,
    // which leaves room for buffering but not for reading it through.
    QVERIFY2(*readAfter - *readBefore < 1'000'000,
             qPrintable(QString::number(*readAfter - *readBefore)));
}

QTEST_APPLESS_MAIN(TestMapReader)
#include "tst_map_reader.moc"
