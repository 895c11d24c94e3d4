/*
 * Drives the program through its main window: a test writes map files, enters the paths, clicks
 * Start and compares the listing, the size label, the moves, the move file and the picture window.
 * clickStart() gives the error text of the run, empty if it succeeded; clickWithModal() takes a
 * function that looks at the modal window while it is shown. A run reads and lists the map, then
 * traces it and writes the moves, then paints and shows the picture, so a failure leaves the
 * results of the steps before it.
 */
#include "application.h"
#include "cp1250.h"
#include "device_nodes.h"
#include "io_error.h"
#include "map_reader.h"
#include "privileged.h"
#include "route.h"
#include "test_maps.h"
#include "window_test.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <string>

using trasa::Application;
using trasa::ImageView;
using trasa::test::Device;
using trasa::test::makeDevice;

namespace {

// A straight route in one row.
const QByteArray kStraight = "S:::C\n";
// The number in front of the first line is its length. In the tests below, later lines show one
// less than their length, so an empty one shows -1.
const QString kStraightListing = QStringLiteral("5 S:::C");
const QString kStraightMoves = QStringLiteral("1,0\n0,0\n0,0\n0,0");

// What a memo holding `text` shows after the lines have been appended one by one.
// The underlines of the listing: what each underlines, and its tooltip.
QStringList underlines(const QPlainTextEdit& memo) {
    QStringList found;
    for (const QTextEdit::ExtraSelection& mark : memo.extraSelections()) {
        // Takes only the red wavy marks, so any other extra selection of the memo stays out of the
        // result. Positions count from 0 through the whole text, with a line break as one
        // character.
        if (mark.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
            mark.format.underlineColor() == QColor(Qt::red))
            found << mark.cursor.selectedText() + QStringLiteral(" at ") +
                         QString::number(mark.cursor.selectionStart()) + QStringLiteral(": ") +
                         mark.format.toolTip();
    }
    return found;
}

// The tooltip that resting the pointer on the character at `position` of the memo shows.
QString tipAt(QPlainTextEdit& memo, int position) {
    QTextCursor cursor(memo.document());
    cursor.setPosition(position);
    const QRect caret = memo.cursorRect(cursor);
    // cursorRect() gives the caret to the left of the character, so two pixels further right is on
    // the character itself. The event goes to the viewport, the widget on which a scroll area
    // receives pointer events.
    const QPoint pos(caret.x() + 2, caret.center().y());
    QHelpEvent hover(QEvent::ToolTip, pos, memo.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(memo.viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Leaves the joining to a real QPlainTextEdit, whose appendPlainText() starts a new paragraph
// unless the memo is empty. So "a" and "1,0" give "a\n1,0", while text ending in a line end gets
// an empty line before the first move.
QString appendedOneByOne(const QString& text, const QStringList& lines) {
    QPlainTextEdit memo;
    memo.setPlainText(text);
    for (const QString& line : lines)
        memo.appendPlainText(line);
    return memo.toPlainText();
}

} // namespace

class TestStartRun : public QObject, protected WindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each of its data rows, so
    // typed text, listings and pictures do not carry over.
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }

    void startRunListsTracesAndWrites();
    void secondRunListsOnlyItsMapButKeepsAllMoves();
    void typedTextBeforeARun_data();
    void typedTextBeforeARun();
    void mapWithoutLines();
    void listingShowsCentralEuropeanLetters();
    void failedRunKeepsWhatWasDoneBefore_data();
    void failedRunKeepsWhatWasDoneBefore();
    void fullDiskKeepsTheMovesWrittenBefore();
    void startRunEndsWithThePictureShownModally();
    void pictureButtonShowsTheLastPainting();
    void eachMainWindowShowsItsOwnPictureWindow();
    void findingsUnderlinedInTheListing();
    void findingsInTheCellTips();
};

void TestStartRun::startRunListsTracesAndWrites() {
    // Non-ASCII names make sure that the paths reach the file system intact.
    const QString movePath = file(QStringLiteral("trasa řídká.txt"));
    setPaths(writeFile(QStringLiteral("mapa čtyři.txt"), kCorner), movePath);

    QCOMPARE(clickStart(), QString());

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), kCornerListing);
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(), QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(), kCornerMoves);
    // The same moves as in the memo, but the file ends each line with "\r\n", including the last.
    QCOMPARE(readFile(movePath), QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"));
    // The run leaves the map file and both entered paths as they were.
    QCOMPARE(readFile(control<QLineEdit>(*form_, "edVstup")->text()), kCorner);
    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(), movePath);
}

// The listing, the size label and the move file belong to the latest run and are replaced. Memo2
// collects instead: the four moves of the straight route follow those of the corner route.
void TestStartRun::secondRunListsOnlyItsMapButKeepsAllMoves() {
    const QString movePath = file(QStringLiteral("a.txt"));
    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), movePath);
    QCOMPARE(clickStart(), QString());
    control<QLineEdit>(*form_, "edVstup")
        ->setText(writeFile(QStringLiteral("straight.txt"), kStraight));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), kStraightListing);
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(), QStringLiteral("Rozměr mapy : 5 x 1"));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(),
             kCornerMoves + u'\n' + kStraightMoves);
    QCOMPARE(readFile(movePath), QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n"));
}

void TestStartRun::typedTextBeforeARun_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("one line") << QStringLiteral("moje poznamka");
    QTest::newRow("ending in a line end") << QStringLiteral("poznamka\n");
    QTest::newRow("with an empty line") << QStringLiteral("a\n\nb");
}

// Text typed into Memo1 gives way to the listing, while text typed into Memo2 stays and the moves
// are added behind it. The rows differ in where empty paragraphs lie, since those decide how the
// first appended move joins on.
void TestStartRun::typedTextBeforeARun() {
    QFETCH(QString, typed);
    type(control<QPlainTextEdit>(*form_, "Memo1"), typed);
    type(control<QPlainTextEdit>(*form_, "Memo2"), typed);
    // Makes sure that the typing arrived; otherwise the comparison after the run would rest on
    // text that was never there.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(), typed);

    setPaths(writeFile(QStringLiteral("mapa.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), kCornerListing);
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(),
             appendedOneByOne(typed, kCornerMoves.split(u'\n')));
}

// A file of zero bytes is a valid map: the run succeeds with the size 0 x 0, lists nothing and
// finds no route, so there are no moves either.
void TestStartRun::mapWithoutLines() {
    const QString movePath = file(QStringLiteral("a.txt"));
    setPaths(writeFile(QStringLiteral("empty.txt"), QByteArray()), movePath);
    QCOMPARE(clickStart(), QString());
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(), QStringLiteral("Rozměr mapy : 0 x 0"));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), QString());
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(), QString());
    QCOMPARE(readFile(movePath), QByteArray());
}

void TestStartRun::listingShowsCentralEuropeanLetters() {
    // The second line holds eight letters as single bytes in Windows-1250, most of them different
    // letters or control codes in Latin-1, so the listing is right only if the bytes are decoded
    // as Windows-1250.
    setPaths(writeFile(QStringLiteral("mapa.txt"), "S:C\r\n\x8A\x8E\xE8\xF8\x9E\x9A\xEC\xF9\r\n"),
             file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(),
             QStringLiteral("3 S:C\n7 ŠŽčřžšěů"));
}

// mapRead tells whether the failure comes after reading: a missing map fails at once, the other
// rows fail over the move file. Most of the refused rows reach the map by another spelling or a
// link, so comparing the two path texts would not be enough to recognise it.
void TestStartRun::failedRunKeepsWhatWasDoneBefore_data() {
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("moveName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("mapRead");

    const QString refused = QStringLiteral("Soubor s trasou nesmí být soubor mapy.");
    QTest::newRow("map file missing") << "none.txt"
                                      << "b-moves.txt"
                                      << "File not found." << false;
    QTest::newRow("move folder missing") << "b.txt"
                                         << "missing/b-moves.txt"
                                         << "Invalid filename." << true;
    QTest::newRow("move file is the map") << "b.txt"
                                          << "b.txt" << refused << true;
    QTest::newRow("same map through .") << "b.txt"
                                        << "./b.txt" << refused << true;
    QTest::newRow("same map through ..") << "b.txt"
                                         << "sub/../b.txt" << refused << true;
    QTest::newRow("same map through a hard link") << "b.txt"
                                                  << "hard.txt" << refused << true;
#ifdef Q_OS_UNIX
    QTest::newRow("same map through a symbolic link") << "b.txt"
                                                      << "soft.txt" << refused << true;
#endif
}

void TestStartRun::failedRunKeepsWhatWasDoneBefore() {
    QFETCH(QString, mapName);
    QFETCH(QString, moveName);
    QFETCH(QString, error);
    QFETCH(bool, mapRead);

    const QString firstMoves = file(QStringLiteral("a-moves.txt"));
    setPaths(writeFile(QStringLiteral("a.txt"), kCorner), firstMoves);
    QCOMPARE(clickStart(), QString());

    const QString secondMap = writeFile(QStringLiteral("b.txt"), kStraight);
    // The folder has to exist, or "sub/../b.txt" would not lead to the map on systems that resolve
    // each part of a path in turn.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
    // A hard link is a second name for the same file, so moves written to it would replace the
    // map's contents.
    std::filesystem::create_hard_link(toPath(secondMap), toPath(file(QStringLiteral("hard.txt"))));
#ifdef Q_OS_UNIX
    std::filesystem::create_symlink(toPath(secondMap), toPath(file(QStringLiteral("soft.txt"))));
#endif

    setPaths(file(mapName), file(moveName));
    QCOMPARE(clickStart(), error);

    // The listing is emptied even if the map cannot be opened, but the size label changes only
    // after a map has been read. After a missing map an empty listing therefore stands beside the
    // 4 x 4 of the first run.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(),
             mapRead ? kStraightListing : QString());
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(),
             mapRead ? QStringLiteral("Rozměr mapy : 5 x 1")
                     : QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(), kCornerMoves);
    // The map is still whole, so the test for the same file has to come before the move file is
    // opened for writing, which would empty it. The moves of the first run stay in their own file,
    // too.
    QCOMPARE(readFile(secondMap), kStraight);
    QCOMPARE(readFile(firstMoves), QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"));
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), file(mapName));
    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(), file(moveName));
}

void TestStartRun::fullDiskKeepsTheMovesWrittenBefore() {
#ifdef Q_OS_LINUX
    const QString mapPath = writeFile(QStringLiteral("winding.txt"), serpentine(130));
    const std::filesystem::path full = makeDevice(toPath(file(QString())), "full", Device::Full);
    // An empty path means that the device could not be made, and without it there is no way here
    // to let a write fail midway.
    if (full.empty())
        SKIP_UNPRIVILEGED("no device nodes can be made here");

    // What the core hands out before the write fails, and what a complete run writes.
    QStringList before;
    trasa::Grid grid;
    const trasa::MapInfo map = trasa::readMap(
        grid, toPath(mapPath), [](std::string_view) {}, [](int, int) {});
    // Tracing changes the cells, ':' to 'N', so the complete second trace needs a copy of the grid
    // as it was read.
    const trasa::Grid fresh = grid;
    try {
        trasa::traceRoute(grid, map.start, full,
                          [&before](std::string_view line) { before << trasa::fromCp1250(line); });
        QFAIL("writing to the full device did not fail");
    } catch (const trasa::EInOutError&) {
    }
    QStringList all;
    grid = fresh;
    trasa::traceRoute(grid, map.start, toPath(file(QStringLiteral("all.txt"))),
                      [&all](std::string_view line) { all << trasa::fromCp1250(line); });
    // These two checks make sure that writing fails midway. If it failed before the first move or
    // after the last, the rest of the test would say nothing about a run that breaks off.
    QVERIFY(!before.isEmpty());
    QVERIFY(before.size() < all.size());

    const QString typed = QStringLiteral("poznamka");
    type(control<QPlainTextEdit>(*form_, "Memo2"), typed);
    setPaths(mapPath, file(QStringLiteral("full")));
    QCOMPARE(clickStart(), QStringLiteral("I/O error 112."));
    // The memo must hold the typed text and just those lines that the core handed out before the
    // error. Moves collected first and shown only after a successful run would be missing here.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(),
             appendedOneByOne(typed, before));
    // The size was shown after reading and before tracing, so it stays although the run failed.
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(),
             QStringLiteral("Rozměr mapy : 259 x 259"));
#else
    QSKIP("needs device nodes of Linux");
#endif
}

void TestStartRun::startRunEndsWithThePictureShownModally() {
    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), file(QStringLiteral("a.txt")));
    // The function passed to clickWithModal() only copies what it sees. A QCOMPARE inside it would
    // return from that function alone and let the test go on, so the comparisons wait until the
    // window is closed.
    bool shownModally = false;
    QImage painted;
    QString listingShown;
    QString movesShown;
    QString reportShown;
    clickWithModal(control<QPushButton>(*form_, "btStart"), [&](QWidget* modal) {
        shownModally = modal == picture_ && picture_->isVisible();
        painted = control<ImageView>(*picture_, "Image1")->canvas().image();
        listingShown = control<QPlainTextEdit>(*form_, "Memo1")->toPlainText();
        movesShown = control<QPlainTextEdit>(*form_, "Memo2")->toPlainText();
        reportShown = control<QLabel>(*picture_, "lbTrasa")->text();
    });
    QVERIFY(shownModally);
    QVERIFY(!picture_->isVisible());
    // While the picture is shown, the main window shows the run's listing and moves beside it.
    QCOMPARE(listingShown, kCornerListing);
    QCOMPARE(movesShown, kCornerMoves);
    QCOMPARE(reportShown, QStringLiteral("Tahů: 4, cíl dosažen. Neprojeté buňky trasy: 1."));

    // Cells of 150 pixels: the driven cell white, the cut corner navy, the goal entry yellow,
    // the start in the colours before it: money green inside the first painting's black pen.
    const auto centre = [&painted](int t, int r) {
        // Takes the column t and the row r, both counted from 1: (3, 4) gives the pixel (375,
        // 525), the middle of the goal cell.
        return painted.pixel((t - 1) * 150 + 75, (r - 1) * 150 + 75);
    };
    QCOMPARE(centre(2, 1), qRgb(255, 255, 255));
    // This is the route cell that the report counts as not driven: the route went from (2, 1)
    // straight to (3, 2).
    QCOMPARE(centre(3, 1), qRgb(0, 0, 128));
    QCOMPARE(centre(3, 2), qRgb(255, 255, 255));
    QCOMPARE(centre(3, 4), qRgb(255, 255, 0));
    QCOMPARE(centre(1, 1), qRgb(192, 220, 192));
    QCOMPARE(painted.pixel(0, 0), qRgb(0, 0, 0));
}

void TestStartRun::pictureButtonShowsTheLastPainting() {
    const auto* report = control<QLabel>(*picture_, "lbTrasa");
    // Before any run the picture area shows the window's background, and there is no report.
    QImage shown;
    // A text that the label does not hold, so that the empty report compared below also proves
    // that the picture window was seen.
    QString reportShown = QStringLiteral("(not shown)");
    clickWithModal(control<QPushButton>(*form_, "Button2"), [&](QWidget* modal) {
        if (modal == picture_) {
            // Grabs the widget as it appears on screen, because before the first painting the
            // point is what shows through where the picture will be. After a run the canvas itself
            // is compared.
            shown = control<ImageView>(*picture_, "Image1")->grab().toImage();
            reportShown = report->text();
        }
    });
    QVERIFY(!shown.isNull());
    const QRgb background = picture_->palette().color(picture_->backgroundRole()).rgb();
    QCOMPARE(shown.pixel(0, 0), background);
    QCOMPARE(shown.pixel(599, 599), background);
    QCOMPARE(reportShown, QString());

    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    const QImage afterRun = control<ImageView>(*picture_, "Image1")->canvas().image();
    const QString cornerReport = QStringLiteral("Tahů: 4, cíl dosažen. Neprojeté buňky trasy: 1.");
    QCOMPARE(report->text(), cornerReport);

    // A run that fails after reading another map neither paints nor shows the window; the
    // picture, its report and what hovering over a cell tells stay those of the last painting.
    setPaths(writeFile(QStringLiteral("straight.txt"), kStraight),
             file(QStringLiteral("missing/a.txt")));
    QCOMPARE(clickStart(), QStringLiteral("Invalid filename."));
    QString tip;
    clickWithModal(control<QPushButton>(*form_, "Button2"), [&](QWidget* modal) {
        if (modal != picture_)
            return;
        auto* image = control<ImageView>(*picture_, "Image1");
        shown = image->canvas().image();
        reportShown = report->text();
        // The first pixel of column 4, as 450 / 150 = 3 whole cells lie to its left. The painted
        // corner map has 'X' there and the straight map read since then has ':', so the tip tells
        // which map the window still describes.
        const QPoint pos(450, 0);
        QHelpEvent hover(QEvent::ToolTip, pos, image->mapToGlobal(pos));
        QApplication::sendEvent(image, &hover);
        tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    });
    QCOMPARE(shown, afterRun);
    QCOMPARE(reportShown, cornerReport);
    QCOMPARE(tip, QStringLiteral("Řádek 1, sloupec 4: „X“ – Není silnice"));
}

// A second main window beside the first, nothing set up for it but itself: its Start paints and
// shows its own picture window, and the first window's picture stays as it was.
void TestStartRun::eachMainWindowShowsItsOwnPictureWindow() {
    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    const QImage cornerPicture = control<ImageView>(*picture_, "Image1")->canvas().image();

    trasa::MainWindow other;
    trasa::PictureWindow& otherPicture = other.pictureWindow();
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    control<QLineEdit>(other, "edVstup")
        ->setText(writeFile(QStringLiteral("straight.txt"), kStraight));
    control<QLineEdit>(other, "edTXT")->setText(file(QStringLiteral("b.txt")));
    QWidget* shown = nullptr;
    QString reportShown;
    clickWithModal(control<QPushButton>(other, "btStart"), [&](QWidget* modal) {
        shown = modal;
        reportShown = control<QLabel>(otherPicture, "lbTrasa")->text();
    });
    // The modal window must be the one that belongs to the second main window, not the picture
    // window of the first.
    QCOMPARE(shown, &otherPicture);
    QCOMPARE(reportShown, QStringLiteral("Tahů: 4, cíl dosažen."));
    QCOMPARE(control<QPlainTextEdit>(other, "Memo1")->toPlainText(), kStraightListing);
    QCOMPARE(readFile(file(QStringLiteral("b.txt"))), QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n"));
    // If both pictures looked alike, the next comparison could not tell whether the first window
    // had been painted over.
    QVERIFY(control<ImageView>(otherPicture, "Image1")->canvas().image() != cornerPicture);

    QCOMPARE(control<ImageView>(*picture_, "Image1")->canvas().image(), cornerPicture);
    QCOMPARE(control<QLabel>(*picture_, "lbTrasa")->text(),
             QStringLiteral("Tahů: 4, cíl dosažen. Neprojeté buňky trasy: 1."));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), kCornerListing);
}

// A map without start and goal, with a lower-case goal, and an empty last line: the whole map's
// findings underline line 1's number, the empty line's its number, the letter itself; the text
// of the listing stays. Form2 says how many there are under its route report. The next run on a
// clean map takes them all away.
void TestStartRun::findingsUnderlinedInTheListing() {
    setPaths(writeFile(QStringLiteral("mapa.txt"), "X:c\r\n\r\n"), file(QStringLiteral("a.txt")));
    QString reportShown;
    clickWithModal(control<QPushButton>(*form_, "btStart"),
                   [&](QWidget*) { reportShown = control<QLabel>(*picture_, "lbTrasa")->text(); });
    auto& memo = *control<QPlainTextEdit>(*form_, "Memo1");

    QCOMPARE(memo.toPlainText(), QStringLiteral("3 X:c\n-1 "));
    // In "3 X:c\n-1 " the 3 is at 0, the 'c' at 4, the line break at 5 and the "-1" starts at 6.
    // Findings on the same place share one mark and get a line each in its tooltip, so three marks
    // carry four findings.
    const QStringList expected{
        QStringLiteral("3 at 0: mapa nemá start S\nmapa nemá cíl C"),
        QStringLiteral("c at 4: „c“ není cíl: velká a malá písmena se rozlišují (v mapě 1×)"),
        QStringLiteral("-1 at 6: poslední řádek je prázdný: šířka mapy je 0 a obrázek nic "
                       "neukáže"),
    };
    QCOMPARE(underlines(memo), expected);
    QCOMPARE(tipAt(memo, 0), QStringLiteral("mapa nemá start S\nmapa nemá cíl C"));
    QCOMPARE(tipAt(memo, 4),
             QStringLiteral("„c“ není cíl: velká a malá písmena se rozlišují (v mapě 1×)"));
    // Position 7 is the '1' of "-1": the tooltip holds for the whole marked text, not only for its
    // first character.
    QCOMPARE(tipAt(memo, 7), QStringLiteral("poslední řádek je prázdný: šířka mapy je 0 a obrázek "
                                            "nic neukáže"));
    // Off the findings the listing's own tooltip, which names its font.
    QTRY_COMPARE(tipAt(memo, 3), QStringLiteral("Písmo výpisu: Courier, velikost 10, tučné"));
    // The four findings are the missing start, the missing goal, the 'c' and the empty last line.
    // Without a start the route looks only at (1, 1), an 'X' here, so the ':' beside it remains as
    // the one route cell not driven.
    QCOMPARE(reportShown, QStringLiteral("Tahů: 0, cíl nedosažen: mapa nemá start S. Neprojeté "
                                         "buňky trasy: 1.\nUpozornění k mapě: 4 (podtržená místa "
                                         "ve výpisu mapy)."));

    control<QLineEdit>(*form_, "edVstup")
        ->setText(writeFile(QStringLiteral("straight.txt"), kStraight));
    clickWithModal(control<QPushButton>(*form_, "btStart"),
                   [&](QWidget*) { reportShown = control<QLabel>(*picture_, "lbTrasa")->text(); });
    QCOMPARE(underlines(memo), QStringList());
    // QTRY_COMPARE hovers again until the text matches, because QToolTip takes an old tip down
    // only after a short delay.
    QTRY_COMPARE(tipAt(memo, 2), memo.toolTip());
    QCOMPARE(reportShown, QStringLiteral("Tahů: 4, cíl dosažen."));
}

// The picture's cell with a finding tells it on a second line; other cells as before.
void TestStartRun::findingsInTheCellTips() {
    // The route goes from 'S' over the ':' into the goal in row 1, so it never comes to the 'N'.
    // That letter stands in the map itself and looks like a driven cell in the picture, which is
    // what its finding says.
    setPaths(writeFile(QStringLiteral("mapa.txt"), "S:C\r\nXcN\r\nXXX\r\n"),
             file(QStringLiteral("a.txt")));
    QStringList tips;
    clickWithModal(control<QPushButton>(*form_, "btStart"), [&](QWidget* modal) {
        // With another modal window, such as an error message, the list stays empty and the
        // comparison at the end fails, instead of the test reaching into a picture that is not
        // shown.
        if (modal != picture_)
            return;
        auto* image = control<ImageView>(*picture_, "Image1");
        // Cells of 200 pixels.
        for (const QPoint pos : {QPoint(300, 300), QPoint(500, 300), QPoint(100, 300)}) {
            // The three points are the middles of columns 2, 3 and 1 in row 2, as 300 / 200 leaves
            // one whole cell before it and 500 / 200 leaves two. The tips are collected in this
            // order.
            QHelpEvent hover(QEvent::ToolTip, pos, image->mapToGlobal(pos));
            QApplication::sendEvent(image, &hover);
            tips << (QToolTip::isVisible() ? QToolTip::text() : QString());
        }
    });
    const QStringList expected{
        QStringLiteral("Řádek 2, sloupec 2: „c“\n„c“ není cíl: velká a malá písmena se "
                       "rozlišují (v mapě 1×)"),
        QStringLiteral("Řádek 2, sloupec 3: „N“ – Projetá trasa\n„N“ se v obrázku kreslí jako "
                       "projetá trasa"),
        QStringLiteral("Řádek 2, sloupec 1: „X“ – Není silnice"),
    };
    QCOMPARE(tips, expected);
}

int main(int argc, char* argv[]) {
    // The windows run under the program's own Application, so main() is written out instead of
    // using QTEST_MAIN. It has to exist before the first widget is made, which happens in init().
    Application application(argc, argv);
    TestStartRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_run.moc"
