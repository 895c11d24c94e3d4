/*
 * Paints small maps onto a 600 x 600 canvas and compares single pixels with the colours expected
 * there. Each data row gives the map's lines, the width W handed to paintMap and a list of probes;
 * the lines go into a grid, the grid is painted and the probes are read from the canvas's image.
 * Cells are 600 / W pixels wide, rounded down, and probes sit on both sides of cell edges to catch
 * shifts by one pixel. Pen and brush carry over from cell to cell, so the order of codes in a map
 * matters.
 */
#include "painting.h"

#include <QTest>

using trasa::Canvas;
using trasa::paintMap;

namespace {

const QColor Blue(0, 0, 255);
const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
// Both the background and the colour of X, so a probe for it cannot by itself tell a painted X
// from an unpainted spot.
const QColor MoneyGreen(192, 220, 192);
const QColor Black(0, 0, 0);

struct Probe {
    QPoint at;
    QColor colour;
};

// Character x of line y goes to cell (x, y), both counted from 1, as the map reader puts it.
void draw(trasa::Grid& grid, const QByteArrayList& lines) {
    // Sets only the cells that the lines cover; other cells keep what the grid held before.
    for (int y = 1; y <= lines.size(); ++y) {
        for (int x = 1; x <= lines[y - 1].size(); ++x) {
            grid.set({x, y}, lines[y - 1][x - 1]);
        }
    }
}

QByteArrayList square(int size, char code) {
    return QByteArrayList(size, QByteArray(size, code));
}

// A failing QVERIFY2 returns from this helper only, not from the test that called it, so both
// tests call it as their last step.
void checkPixels(const QImage& image, const QList<Probe>& probes) {
    for (const Probe& probe : probes) {
        const QColor actual = image.pixelColor(probe.at);
        QVERIFY2(actual == probe.colour, qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                                        .arg(probe.at.x())
                                                        .arg(probe.at.y())
                                                        .arg(actual.name(), probe.colour.name())));
    }
}

} // namespace

// Lets Qt store a QList<Probe> in a data column; without it addColumn and QFETCH would not compile
// for that type.
Q_DECLARE_METATYPE(Probe)

class TestPainting : public QObject {
    Q_OBJECT

private slots:
    void paints_data();
    void paints();
    void laterPaintingStartsWithTheLastPen();
};

void TestPainting::paints_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<Probe>>("probes");

    QTest::newRow("one cell fills the picture")
        << QByteArrayList{"C"} << 1
        << QList<Probe>{{{0, 0}, Red}, {{599, 0}, Red}, {{300, 300}, Red}, {{599, 599}, Red}};

    // Cells are 100 pixels wide, so x = 499 is the last column of Q and x = 500 the first of X. X
    // has a colour of its own: otherwise it would stay yellow after Q.
    QTest::newRow("each code its colour")
        << QByteArrayList{".:CNQX"} << 6
        << QList<Probe>{{{50, 50}, Blue},       {{150, 50}, Navy},      {{250, 50}, Red},
                        {{350, 50}, White},     {{450, 50}, Yellow},    {{499, 0}, Yellow},
                        {{500, 0}, MoneyGreen}, {{550, 50}, MoneyGreen}};

    // 600 / 7 gives 85 pixels a cell and 7 * 85 = 595, so pixel 594 is the last one painted and
    // 595 to 599 stay background.
    QByteArrayList seven = square(7, '.');
    seven[0] = "CQ.....";
    QTest::newRow("W = 7 leaves a 5-pixel strip")
        << seven << 7
        << QList<Probe>{{{84, 84}, Red},         {{85, 0}, Yellow},        {{0, 85}, Blue},
                        {{594, 594}, Blue},      {{595, 594}, MoneyGreen}, {{594, 595}, MoneyGreen},
                        {{599, 599}, MoneyGreen}};

    // 600 / 201 rounds down to 2 pixels a cell; 402 are painted and 198 are left.
    QTest::newRow("W = 201 leaves a 198-pixel strip") << square(201, 'N') << 201
                                                      << QList<Probe>{{{0, 0}, White},
                                                                      {{401, 401}, White},
                                                                      {{402, 0}, MoneyGreen},
                                                                      {{0, 402}, MoneyGreen},
                                                                      {{599, 599}, MoneyGreen}};

    // Cells are 2 pixels wide, so column 260 covers x = 518 and 519, and the background starts at
    // 520.
    QByteArrayList largest = square(260, '.');
    largest[0][259] = 'Q';
    largest[259][0] = ':';
    largest[259][259] = 'C';
    QTest::newRow("W = 260 reaches column and row 260")
        << largest << 260
        << QList<Probe>{{{517, 517}, Blue},       {{518, 518}, Red},       {{519, 519}, Red},
                        {{518, 0}, Yellow},       {{0, 518}, Navy},        {{520, 519}, MoneyGreen},
                        {{519, 520}, MoneyGreen}, {{599, 599}, MoneyGreen}};

    // No cell size can be worked out from a width of 0, so the map's three codes must not show at
    // all.
    QTest::newRow("W = 0 leaves the background")
        << QByteArrayList{":::"} << 0
        << QList<Probe>{{{0, 0}, MoneyGreen}, {{300, 300}, MoneyGreen}, {{599, 599}, MoneyGreen}};

    // Cells are 60 pixels, so row 5 covers y = 240 to 299. The S at x = 300 is filled with the
    // navy of the colon before it, the S at x = 420 with the blue of the dot; a and b stay blue,
    // and so do rows 6 to 10.
    QTest::newRow("10 x 5 map: the empty rows below take row 5's last colour")
        << QByteArrayList{"XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "XXXX:S.Sab"}
        << 10 << QList<Probe>{{{270, 270}, Navy}, {{330, 270}, Navy}, {{450, 270}, Blue},
                              {{599, 299}, Blue}, {{0, 300}, Blue},   {{599, 599}, Blue}};

    // Row 6 would begin at y = 600, below the picture, so no red from the C rows may appear.
    QTest::newRow("5 x 10 map: only 5 rows of 120-pixel cells")
        << QByteArrayList{"Q....", ".....", ".....", ".....", ".....",
                          "CCCCC", "CCCCC", "CCCCC", "CCCCC", "CCCCC"}
        << 5
        << QList<Probe>{
               {{119, 119}, Yellow}, {{120, 0}, Blue}, {{0, 120}, Blue}, {{599, 599}, Blue}};

    // Each 300-pixel cell draws its own one-pixel outline, so x = 299 and x = 300 are both black,
    // while the inside keeps the background colour.
    QTest::newRow("start cells first on a fresh canvas: black outlines")
        << QByteArrayList{"SS", "SS"} << 2
        << QList<Probe>{{{0, 0}, Black},         {{299, 150}, Black},      {{300, 150}, Black},
                        {{150, 299}, Black},     {{150, 300}, Black},      {{599, 599}, Black},
                        {{1, 1}, MoneyGreen},    {{298, 298}, MoneyGreen}, {{301, 301}, MoneyGreen},
                        {{598, 598}, MoneyGreen}};

    // The S is outlined as well as filled in the yellow of Q, and lower-case s and c do not count
    // as S and C.
    QTest::newRow("bytes without a colour take the one before them")
        << QByteArrayList{"QSsc."} << 5
        << QList<Probe>{{{120, 0}, Yellow},  {{239, 119}, Yellow}, {{300, 60}, Yellow},
                        {{420, 60}, Yellow}, {{540, 60}, Blue},    {{0, 120}, Blue},
                        {{599, 599}, Blue}};
}

void TestPainting::paints() {
    QFETCH(QByteArrayList, lines);
    QFETCH(int, width);
    QFETCH(QList<Probe>, probes);

    // Grid and canvas are new for each row, since pen colour and cells would otherwise carry over
    // from the row before.
    trasa::Grid grid;
    draw(grid, lines);
    Canvas canvas(QSize(600, 600));
    paintMap(grid, width, canvas);

    checkPixels(canvas.image(), probes);
}

void TestPainting::laterPaintingStartsWithTheLastPen() {
    Canvas canvas(QSize(600, 600));
    trasa::Grid grid;
    // C is in the last cell painted, (2, 2), so red is the colour the canvas ends with.
    draw(grid, {"..", ".C"});
    paintMap(grid, 2, canvas);

    // Only cell (1, 1) changes; with a width of 1 it fills the whole picture.
    draw(grid, {"S"});
    paintMap(grid, 1, canvas);

    // The background fill resets the brush; the pen keeps the last cell's red.
    checkPixels(canvas.image(), {{{0, 0}, Red},
                                 {{599, 599}, Red},
                                 {{1, 1}, MoneyGreen},
                                 {{300, 300}, MoneyGreen},
                                 {{598, 598}, MoneyGreen}});
}

QTEST_APPLESS_MAIN(TestPainting)
#include "tst_painting.moc"
