/*
 * Checks the batch mode against the windows and against itself: a map must give the same moves,
 * picture and texts whichever way it is run. Some cases call runBatch in this process; others
 * start the built program in a temporary folder, without a display, and read its output, exit
 * status and files. The larger cases keep their rows in _data functions, each with its arguments
 * and expected results. Many also compare what lies in the folder afterwards, so that a stray,
 * missing or changed file fails them.
 */
#include "application.h"
#include "batch.h"
#include "command_line.h"
#include "controls.h"
#include "file_bytes.h"
#include "file_names.h"
#include "image_view.h"
#include "main_window.h"
#include "many_maps.h"
#include "modal.h"
#include "picture_window.h"
#include "temp_files.h"
#include "test_maps.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using trasa::Application;
using trasa::ExitStatus;
using trasa::ImageView;
using trasa::MainWindow;
using trasa::outputName;
using trasa::PictureWindow;
using trasa::runBatch;
using trasa::toPath;
using trasa::usageText;
using trasa::versionText;
using trasa::test::control;

namespace {

// With the variable unset the path is empty, which QDir takes as the current folder;
// sameFilesAsTheWindows_data fails when it finds no example there.
QDir examplesDir() {
    return QDir(qEnvironmentVariable("TRASA_EXAMPLES"));
}

// What the windows of a freshly started program show after Start runs on the maps in turn, each
// run's moves into the same file: the last run's results.
struct WindowRun {
    QByteArray moves;
    QImage picture;
    QString caption;
    QString report; // lbTrasa's route report
    QString notice; // the line on the map's findings under it, if any
};

// Takes one pair of windows through all the maps, so that anything a run leaves behind can show in
// the next one. The moves file and the widgets are read after the last map. A default WindowRun,
// told by its null picture, comes back when the last run did not bring up the picture window.
WindowRun runInTheWindows(const QStringList& mapPaths, const QString& movePath) {
    MainWindow form;
    PictureWindow& picture = form.pictureWindow();
    control<QLineEdit>(form, "edTXT")->setText(movePath);
    bool pictureShown = false;
    for (const QString& mapPath : mapPaths) {
        control<QLineEdit>(form, "edVstup")->setText(mapPath);
        // Reset for each map, so that an earlier success cannot hide a failure of the last run.
        pictureShown = false;
        // Only the picture window itself counts: an error box is modal too and leaves the flag
        // false. clickWithModal closes whichever it was, so the loop can go on, and the widgets
        // are read afterwards while the windows still exist.
        clickWithModal(control<QPushButton>(form, "btStart"),
                       [&](QWidget* modal) { pictureShown = modal == &picture; });
    }
    if (!pictureShown)
        return {};
    // The label holds the report on its first line and, where the map has findings, the notice on
    // a second one. With a single line, first and last would be the same, hence the check of the
    // size below.
    const QStringList report = control<QLabel>(picture, "lbTrasa")->text().split(u'\n');
    return {readFile(movePath), control<ImageView>(picture, "Image1")->canvas().image(),
            control<QLabel>(form, "lbRozmer")->text(), report.first(),
            report.size() > 1 ? report.last() : QString()};
}

// What the batch mode printed, wrote and saved.
struct BatchRun {
    ExitStatus status = ExitStatus::Failure;
    QString out;
    QString err;
    QByteArray moves;
    QImage picture;
};

// Runs the batch in this process, with both outputs under fixed names in `dir`; a second call with
// the same folder replaces the files of the first. A file that was not written shows as
// "(missing)" moves or a null picture.
BatchRun runInBatch(const QString& mapPath, const QDir& dir) {
    std::ostringstream out;
    std::ostringstream err;
    const QString moves = dir.filePath(QStringLiteral("davka.txt"));
    const QString picture = dir.filePath(QStringLiteral("davka.png"));
    const ExitStatus status = runBatch({toPath(mapPath), toPath(moves), toPath(picture)}, out, err);
    // The picture is read back from the disk, so the encoder and the saving are tested with it. It
    // is converted because QImage finds images of different formats unequal, and the decoded file
    // has the format it was stored in.
    return {status, QString::fromStdString(out.str()), QString::fromStdString(err.str()),
            readFile(moves), QImage(picture, "PNG").convertToFormat(QImage::Format_RGB32)};
}

// The report of a failed run says "cíl nedosažen", which does not contain this phrase, as the "ne"
// stands between the two words.
bool reached(const QString& report) {
    return report.contains(QStringLiteral("cíl dosažen."));
}

// The program as started from a file manager or a script: no display at all.
void startWithoutDisplay(QProcess& program, const QString& folder, const QStringList& arguments) {
    // The test itself may run with a display or a chosen platform plugin, and the program would
    // inherit both.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    // Relative names in the arguments are thus looked up, and made, in the test's own folder.
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(TRASA_PROGRAM), arguments);
}

// Hidden names and special files are listed too, so that a temporary file left behind shows up.
// The order by name makes two listings comparable.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the program printed, run without a display in `folder`.
struct ProgramRun {
    // The value -1 stands for a program that did not start, crashed or ran out of time; no row
    // expects it.
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QString& folder, const QStringList& arguments) {
    QProcess program;
    startWithoutDisplay(program, folder, arguments);
    // Waits up to 30 seconds. On the early return the QProcess is destroyed, which kills a program
    // that is still running.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// A usage error's one line and the pointer to --help.
bool isUsageError(const QString& err) {
    // Exactly two line feeds: one ends the message, the other the pointer to the help, which must
    // come last. A message spread over two lines would make it three.
    return err.startsWith(QStringLiteral("trasa: ")) && err.count(u'\n') == 2 &&
           err.endsWith(QStringLiteral("\nZkuste „trasa --help“.\n"));
}

// Maps of the many-maps rows, each a name and its bytes, written into the row's folder.
using MapFiles = QList<QPair<QString, QByteArray>>;

// A name may contain folders, which are made first. The name out/a-tahy.txt/x uses this to put a
// folder in the place where a move file should go.
void writeMaps(const QString& folder, const MapFiles& maps) {
    for (const auto& [name, bytes] : maps) {
        QDir().mkpath(QFileInfo(QDir(folder).filePath(name)).path());
        writeFile(QDir(folder).filePath(name), bytes);
    }
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and takes a slot ending in
// _data as the table of the slot it is named after. A new case has to be declared here to run.
class TestBatch : public QObject {
    Q_OBJECT

private slots:
    void sameFilesAsTheWindows_data();
    void sameFilesAsTheWindows();
    void laterRunDependsOnItsMapOnly();
    void exitStatus_data();
    void exitStatus();
    void pictureIsNeverTheMoveFile_data();
    void pictureIsNeverTheMoveFile();
    void racingRunsLeaveOneWholeFile();
    void namesThatAreNotTextOpenTheirFiles_data();
    void namesThatAreNotTextOpenTheirFiles();
    void manyMapsAsOneMapRuns_data();
    void manyMapsAsOneMapRuns();
    void manyMaps_data();
    void manyMaps();
    void outputFolder_data();
    void outputFolder();
#ifdef Q_OS_UNIX
    // These cases need names with line feeds and quotes, symbolic links or a pseudo-terminal.
    void jsonLines_data();
    void jsonLines();
    void outputsThroughLinks_data();
    void outputsThroughLinks();
    void manyMapsOutputLinkedToAMap();
    void manyMapsProgressOnATerminal();
#endif
};

void TestBatch::sameFilesAsTheWindows_data() {
    QTest::addColumn<QString>("example"); // empty: the row's own map
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QStringList>("findings"); // on standard error, after the map's name

    const QStringList examples =
        examplesDir().entryList({QStringLiteral("mapa??.txt")}, QDir::Files, QDir::Name);
    // Without this the table would shrink to the two maps made below and still pass.
    QVERIFY(!examples.isEmpty());
    // Examples not named here get an empty list from value(), so they must print nothing on
    // standard error.
    const QHash<QString, QStringList> exampleFindings{
        {"mapa01.txt",
         {":16:22: varování: neprojetý úsek trasy: 10 buněk (odbočka nebo samostatný úsek)"}},
        {"mapa03.txt", {":6:15: varování: trasa tu končí a vedle není cíl C"}},
    };
    for (const QString& name : examples)
        QTest::newRow(qPrintable(name)) << name << QByteArray() << exampleFindings.value(name);
    // The start in the first cell shows the black pen of a new canvas; the rows below the map
    // hold zero bytes and take the colours of the cell before them.
    QTest::newRow("start in the corner, rows below the map")
        << QString() << QByteArray("S::C\r\n") << QStringList();
    QTest::newRow("no lines") << QString() << QByteArray()
                              << QStringList{":1:1: varování: mapa nemá start S",
                                             ":1:1: varování: mapa nemá cíl C"};
}

void TestBatch::sameFilesAsTheWindows() {
    QFETCH(QString, example);
    QFETCH(QByteArray, map);
    QFETCH(QStringList, findings);
    QTemporaryDir dir;
    QString mapPath = examplesDir().filePath(example);
    // Rows without an example bring their map as bytes, which are written into the temporary
    // folder.
    if (example.isEmpty()) {
        mapPath = dir.filePath(QStringLiteral("mapa.txt"));
        writeFile(mapPath, map);
    }

    const WindowRun window = runInTheWindows({mapPath}, dir.filePath(QStringLiteral("okno.txt")));
    // Checked before anything is compared: a run that failed in the windows comes back empty, and
    // the differences reported later would only hide that.
    QVERIFY(!window.picture.isNull());
    QVERIFY(window.report.startsWith(QStringLiteral("Tahů: ")));

    const BatchRun batch = runInBatch(mapPath, QDir(dir.path()));

    QString findingLines;
    // On standard error each finding follows the map's path exactly as it was given, so the path
    // plus ":6:15: ..." makes one line.
    for (const QString& finding : findings)
        findingLines += mapPath + finding + u'\n';
    QCOMPARE(batch.err, findingLines);
    // The windows show the number of findings, not their texts; an empty file, for instance, gives
    // the notice with a 2.
    QCOMPARE(window.notice, findings.isEmpty()
                                ? QString()
                                : QStringLiteral("Upozornění k mapě: %1 (podtržená místa ve "
                                                 "výpisu mapy).")
                                      .arg(findings.size()));
    // The expected status is derived from the window's report, so the examples need no table of
    // their own: any report without the phrase for a reached goal calls for GoalNotReached.
    QCOMPARE(batch.status,
             reached(window.report) ? ExitStatus::Success : ExitStatus::GoalNotReached);
    // The batch mode prints as two lines what the windows show in two labels: the dimensions, then
    // the route report.
    QCOMPARE(batch.out, window.caption + u'\n' + window.report + u'\n');
    QCOMPARE(batch.moves, window.moves);
    QCOMPARE(batch.picture.size(), QSize(600, 600));
    QCOMPARE(batch.picture, window.picture.convertToFormat(QImage::Format_RGB32));
}

// A 5 x 5 map after a 30 x 30 one whose route and goal cells lie beside, below and, past a short
// line, inside the small map's square: the second run gives what a freshly started program and the
// batch mode give. The small map starts with a cell of its own colour, so the pen that the first
// painting leaves plays no part.
void TestBatch::laterRunDependsOnItsMapOnly() {
    QTemporaryDir dir;
    // What this layout is for: the small map's route ends in row 2, column 5. On a grid not
    // cleared it could go on into column 6, down to row 7 and left to the C in column 1, or meet
    // the C in columns 4 and 5 of row 4, where the small map's own line has just three cells.
    QByteArrayList large(30, QByteArray(30, 'X'));
    large[3].replace(3, 2, "CC"); // past the end of the small map's fourth line
    for (int y = 0; y < 7; ++y)
        large[y][5] = ':';           // beside the small map, down to below it
    large[6].replace(0, 5, "C::::"); // below it, back to a goal
    QByteArray largeText;
    for (const QByteArray& row : large)
        largeText += row + "\r\n";
    const QString largeMap = dir.filePath(QStringLiteral("velka.txt"));
    writeFile(largeMap, largeText);
    const QString smallMap = dir.filePath(QStringLiteral("mala.txt"));
    writeFile(smallMap, "XXXXX\r\nS::::\r\nXXXXX\r\nXXX\r\nXXXXX\r\n");

    // The first call runs both maps in one pair of windows, the second gives the small map a new
    // pair. The separate move files keep the results apart.
    const WindowRun after =
        runInTheWindows({largeMap, smallMap}, dir.filePath(QStringLiteral("po.txt")));
    const WindowRun fresh = runInTheWindows({smallMap}, dir.filePath(QStringLiteral("sam.txt")));
    const BatchRun batch = runInBatch(smallMap, QDir(dir.path()));

    // Literal values, so that a fault common to all three runs cannot pass as agreement: four
    // moves lead from column 1 to column 5, one line for each.
    QCOMPARE(fresh.moves, QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n"));
    QCOMPARE(fresh.report, QStringLiteral("Tahů: 4, cíl nedosažen: trasa končí na řádku 2, ve "
                                          "sloupci 5."));
    QCOMPARE(after.moves, fresh.moves);
    QCOMPARE(after.picture, fresh.picture);
    QCOMPARE(after.caption, fresh.caption);
    QCOMPARE(after.report, fresh.report);
    // The batch mode must agree with the new pair of windows as well, which ties all three ways of
    // running together.
    QCOMPARE(batch.status, ExitStatus::GoalNotReached);
    QCOMPARE(batch.moves, fresh.moves);
    QCOMPARE(batch.picture, fresh.picture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(batch.out, fresh.caption + u'\n' + fresh.report + u'\n');
}

// Each row is a command line with its outcome: 0 for a goal reached or a text asked for, 1 for a
// failure, 2 for wrong use, 3 for a goal not reached. The last two columns tell whether the run
// may have replaced the files that were there before it.
void TestBatch::exitStatus_data() {
    QTest::addColumn<QStringList>("arguments"); // run in the row's folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");      // what it starts with
    QTest::addColumn<QByteArray>("moves"); // tahy.txt afterwards
    QTest::addColumn<bool>("pictureWritten");

    const QString example = examplesDir().filePath(QStringLiteral("mapa01.txt"));
    const QByteArray exampleMoves =
        readFile(examplesDir().filePath(QStringLiteral("mapa01-tahy.txt")));
    // The route of S::C: three moves from column 1 to the goal in column 4.
    const QByteArray smallMoves("1,0\r\n0,0\r\n0,0\r\n");
    const QByteArray old("old");
    // The dimensions are printed as soon as the map is read. Rows that fail later expect this line
    // without a report, and rows whose map cannot be read expect nothing.
    const QString dims = QStringLiteral("Rozměr mapy : 25 x 25\n");
    const QString exampleDone =
        dims + QStringLiteral("Tahů: 48, cíl dosažen. Neprojeté buňky trasy: 15.\n");
    const QString smallDims = QStringLiteral("Rozměr mapy : 4 x 1\n");
    const QString smallDone = smallDims + QStringLiteral("Tahů: 3, cíl dosažen.\n");
    // Just the beginning of a usage error; isUsageError checks the form of the rest.
    const QString usage = QStringLiteral("trasa: ");
    const QString exampleFinding =
        example + QStringLiteral(":16:22: varování: neprojetý úsek trasy: 10 buněk (odbočka nebo "
                                 "samostatný úsek)\n");
    const QString pictureRefused =
        QStringLiteral(": Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou.\n");

    QTest::newRow("picture") << QStringList{"--batch", example, "tahy.txt", "--picture", "obr.png"}
                             << 0 << exampleDone << exampleFinding << exampleMoves << true;
    QTest::newRow("no picture") << QStringList{"--batch", example, "tahy.txt"} << 0 << exampleDone
                                << exampleFinding << exampleMoves << false;
    // The option may stand before --batch, and names with Czech letters must reach the files of
    // those names.
    QTest::newRow("Czech names, picture first")
        << QStringList{"--picture", "obrázek.png", "--batch", "mapa čtyři.txt", "tahy.txt"} << 0
        << smallDone << QString() << smallMoves << true;
    // Two moves from row 1, column 1 to row 1, column 2 have to go through row 2, column 2:
    // diagonally down, then up, past the C that touches that cell at a corner. The move lines fit
    // this as changes of the step with y counted upwards: first 1,-1, then 0-1 and 1-(-1), which
    // is -1,2.
    QTest::newRow("goal not reached")
        << QStringList{"--batch", "roh.txt", "tahy.txt", "--picture", "obr.png"} << 3
        << QStringLiteral("Rozměr mapy : 3 x 3\nTahů: 2, cíl nedosažen: trasa končí na řádku 1, "
                          "ve sloupci 2.\n")
        << QStringLiteral("roh.txt:1:2: varování: trasa tu končí a vedle není cíl C\n")
        << QByteArray("1,-1\r\n-1,2\r\n") << true;
    // A map without S is no failure: the move file is replaced by an empty one, and both route
    // cells count as not driven.
    QTest::newRow("no start")
        << QStringList{"--batch", "bez startu.txt", "tahy.txt"} << 3
        << QStringLiteral("Rozměr mapy : 2 x 2\nTahů: 0, cíl nedosažen: mapa nemá start S. "
                          "Neprojeté buňky trasy: 2.\n")
        << QStringLiteral("bez startu.txt:1:1: varování: mapa nemá start S\n") << QByteArray()
        << false;
    // The map is read before any output is touched, so the old move file and picture stay.
    QTest::newRow("map missing") << QStringList{"--batch", "nic.txt", "tahy.txt", "--picture",
                                                "obr.png"}
                                 << 1 << QString() << "trasa: nic.txt: File not found.\n"
                                 << old << false;
    // The line is 261 cells long, one more than the limit in the message.
    QTest::newRow("map too large")
        << QStringList{"--batch", "velka.txt", "tahy.txt", "--picture", "obr.png"} << 1 << QString()
        << "trasa: velka.txt: Mapa je příliš velká: nejvýše 260 řádků po 260 znacích.\n"
        << old << false;
    // Another spelling of the map's own name must be recognised. The dimensions show that the
    // refusal comes after the map is read and before the moves are written.
    QTest::newRow("move file is the map")
        << QStringList{"--batch", "mapa.txt", "./mapa.txt", "--picture", "obr.png"} << 1
        << smallDims << "trasa: ./mapa.txt: Soubor s trasou nesmí být soubor mapy.\n"
        << old << false;
    // No finding is expected before the error here, while the rows that fail at the picture do
    // expect one: the findings are printed once the moves are written.
    QTest::newRow("move folder missing")
        << QStringList{"--batch", example, "nic/tahy.txt", "--picture", "obr.png"} << 1 << dims
        << "trasa: nic/tahy.txt: Invalid filename.\n"
        << old << false;
    // The moves are in place when the picture fails, so tahy.txt holds the new ones although the
    // status is 1. The reason is in the system's words, which are taken from the same source here
    // instead of being spelled out.
    QTest::newRow("picture folder missing")
        << QStringList{"--batch", example, "tahy.txt", "--picture", "nic/obr.png"} << 1 << dims
        << exampleFinding + "trasa: nic/obr.png: Obrázek se nepodařilo uložit: " +
               QString::fromLocal8Bit(std::generic_category().message(ENOENT)) + ".\n"
        << exampleMoves << false;
#ifdef Q_OS_UNIX
    // The FIFO must be refused, neither replaced by a file nor opened to wait for a reader; the
    // test checks afterwards that it is still a FIFO.
    QTest::newRow("picture is a FIFO")
        << QStringList{"--batch", example, "tahy.txt", "--picture", "roura.png"} << 1 << dims
        << exampleFinding + "trasa: roura.png: Obrázek se nepodařilo uložit: File access denied.\n"
        << exampleMoves << false;
#endif
    QTest::newRow("picture is the map")
        << QStringList{"--batch", "mapa.txt", "tahy.txt", "--picture", "mapa.txt"} << 1 << smallDims
        << "trasa: mapa.txt" + pictureRefused << old << false;
    // Unlike a picture that cannot be saved, a clash of names is found before the moves are
    // written, so the old ones stay.
    QTest::newRow("picture is the move file")
        << QStringList{"--batch", example, "tahy.txt", "--picture", "./tahy.txt"} << 1 << dims
        << "trasa: ./tahy.txt" + pictureRefused << old << false;
    // From here on the command line itself is wrong: nothing goes to standard output and no file
    // changes.
    QTest::newRow("one file") << QStringList{"--batch", example} << 2 << QString() << usage << old
                              << false;
    QTest::newRow("three files") << QStringList{"--batch", example, "tahy.txt", "x.txt"} << 2
                                 << QString() << usage << old << false;
    QTest::newRow("picture without a name")
        << QStringList{"--batch", example, "tahy.txt", "--picture"} << 2 << QString() << usage
        << old << false;
    QTest::newRow("unknown option") << QStringList{"--batch", "--fast", example, "tahy.txt"} << 2
                                    << QString() << usage << old << false;
    // Text that was asked for goes to standard output and counts as success, with nothing on
    // standard error.
    QTest::newRow("help") << QStringList{"--help"} << 0 << usageText() << QString() << old << false;
    QTest::newRow("version") << QStringList{"--version"} << 0 << versionText() << QString() << old
                             << false;
}

// The program runs without any display: no DISPLAY, no platform plugin chosen.
void TestBatch::exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QByteArray, moves);
    QFETCH(bool, pictureWritten);

    QTemporaryDir dir;
    // The rows name these files without a folder, as the program runs in this one. All are made
    // for each row, so a row can rely on them without bringing its own.
    writeFile(dir.filePath(QStringLiteral("mapa.txt")), "S::C\r\n");
    writeFile(dir.filePath(QStringLiteral("mapa čtyři.txt")), "S::C\r\n");
    writeFile(dir.filePath(QStringLiteral("velka.txt")), QByteArray(261, ':') + "\r\n");
    writeFile(dir.filePath(QStringLiteral("roh.txt")), "S:X\r\nX:X\r\nXXC\r\n");
    writeFile(dir.filePath(QStringLiteral("bez startu.txt")), ".:\r\n:C\r\n");
    // Files that a failed run must leave as they are.
    const QByteArray old("old");
    for (const char* name : {"tahy.txt", "obr.png", "obrázek.png"})
        writeFile(dir.filePath(QString::fromUtf8(name)), old);
#ifdef Q_OS_UNIX
    const std::filesystem::path fifo = dir.filePath(QStringLiteral("roura.png")).toStdString();
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
#endif

    QProcess program;
    startWithoutDisplay(program, dir.path(), arguments);
    // The status and the kind of exit mean something only after the program has ended; a crash
    // fails on the next line, before any output is compared.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    const QString shownErr = QString::fromUtf8(program.readAllStandardError());
    const QString shownOut = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitCode(), status);
    QCOMPARE(shownOut, out);
    // An empty expectation means that nothing may be printed; any other is compared as a
    // beginning, which suits the usage errors whose full text the rows leave out.
    QVERIFY2(err.isEmpty() ? shownErr.isEmpty() : shownErr.startsWith(err), qPrintable(shownErr));
    if (status == 2)
        QVERIFY2(isUsageError(shownErr), qPrintable(shownErr));

    QCOMPARE(readFile(dir.filePath(QStringLiteral("tahy.txt"))), moves);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("mapa.txt"))), QByteArray("S::C\r\n"));
    for (const char* name : {"obr.png", "obrázek.png"}) {
        const QString picture = dir.filePath(QString::fromUtf8(name));
        // Only a picture named on the command line of a row that succeeds in writing it may
        // change. The other one, or both, must still hold the old bytes.
        if (pictureWritten && arguments.contains(QString::fromUtf8(name)))
            QCOMPARE(QImage(picture, "PNG").size(), QSize(600, 600));
        else
            QCOMPARE(readFile(picture), old);
    }
    // This folder is named by rows that expect an error for it, so the program must not have made
    // it.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nic"))));
#ifdef Q_OS_UNIX
    QVERIFY(std::filesystem::is_fifo(fifo));
#endif
}

// However the picture's name is spelled, it never names the move file, whether that exists yet
// or not. "%1" stands for the run's folder.
void TestBatch::pictureIsNeverTheMoveFile_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("movesExist");

    // Both states matter, because a file that does not exist yet cannot be recognised by its
    // identity on the disk, just by where its path leads.
    for (const bool exists : {false, true}) {
        const QString suffix =
            exists ? QStringLiteral(", move file there") : QStringLiteral(", move file new");
        for (const char* name : {"./n.txt", "sub/../n.txt", "%1/n.txt"})
            QTest::newRow(qPrintable(QString::fromLatin1(name) + suffix))
                << QString::fromLatin1(name) << exists;
    }
    // Where the move file exists, this path names no file at all.
    QTest::newRow("missing/../n.txt, move file new") << QStringLiteral("missing/../n.txt") << false;
    // Two names of one file, which no comparison of the paths can tell; a hard link needs the file
    // to exist, so there is no row with a new one.
    QTest::newRow("hard link to the move file") << QStringLiteral("h.txt") << true;
}

void TestBatch::pictureIsNeverTheMoveFile() {
    QFETCH(QString, picture);
    QFETCH(bool, movesExist);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("mapa.txt")), "S::C\r\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString moves = dir.filePath(QStringLiteral("n.txt"));
    if (movesExist)
        writeFile(moves, "old");
    // Made after the move file has been written, since a hard link to a missing file fails.
    if (picture == QLatin1String("h.txt"))
        std::filesystem::create_hard_link(moves.toStdString(), dir.filePath(picture).toStdString());
    // Taken after the set-up, so that whatever differs later is the program's doing.
    const QStringList before = namesIn(dir.path());

    const QString given = QString(picture).replace(QLatin1String("%1"), dir.path());
    QProcess program;
    startWithoutDisplay(program, dir.path(), {"--batch", "mapa.txt", "n.txt", "--picture", given});
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(
        QString::fromUtf8(program.readAllStandardError()),
        "trasa: " + given +
            QStringLiteral(": Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou.\n"));
    // A refused run leaves nothing new: no move file where there was none, and no temporary file.
    QCOMPARE(namesIn(dir.path()), before);
    if (movesExist)
        QCOMPARE(readFile(moves), QByteArray("old"));
}

// Programs that write one move file at the same time leave the whole file of one of them. The
// serpentines have no goal, so every run that finishes ends with the status for that.
void TestBatch::racingRunsLeaveOneWholeFile() {
    constexpr int kRuns = 20;
    QTemporaryDir dir;
    // The move files that the runs leave when each is alone, against which the shared file is
    // checked later.
    std::set<QByteArray> expected;
    for (int run = 0; run < kRuns; ++run) {
        const QString map = dir.filePath(QStringLiteral("mapa%1.txt").arg(run));
        // Maps of 2 to 21 route rows, so each run writes a different number of moves.
        writeFile(map, serpentine(2 + run));
        const QString alone = dir.filePath(QStringLiteral("samotny%1.txt").arg(run));
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(runBatch({toPath(map), toPath(alone), {}}, out, err), ExitStatus::GoalNotReached);
        expected.insert(readFile(alone));
    }
    // The results must all differ, or the final check could not tell one run's file from
    // another's.
    QCOMPARE(int(expected.size()), kRuns);
    const QStringList before = namesIn(dir.path());

    // Held by pointers because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int run = 0; run < kRuns; ++run) {
        programs.push_back(std::make_unique<QProcess>());
        // All are started before the first is waited for, so that their writing can overlap.
        startWithoutDisplay(*programs.back(), dir.path(),
                            {"--batch", QStringLiteral("mapa%1.txt").arg(run), "spolecny.txt"});
    }
    for (const auto& program : programs) {
        QVERIFY(program->waitForFinished(30000));
        // Losing the race is no error: each program ends as it would alone.
        QCOMPARE(program->exitCode(), int(ExitStatus::GoalNotReached));
    }

    // A file mixed from two runs, or one cut short, is not in the set.
    QVERIFY(expected.count(readFile(dir.filePath(QStringLiteral("spolecny.txt")))) == 1);
    // The listing is sorted and the new name comes after those starting with "mapa" and "samotny",
    // so appending it keeps the order. A temporary file left by any run would break the equality.
    QCOMPARE(namesIn(dir.path()), before + QStringList{QStringLiteral("spolecny.txt")});
}

void TestBatch::namesThatAreNotTextOpenTheirFiles_data() {
    QTest::addColumn<bool>("program"); // the built program, or the batch run in this process
    QTest::addColumn<bool>("mapExists");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("in the process") << false << true << QByteArray();
    QTest::newRow("the program") << true << true << QByteArray();
    // The name in the message is the very bytes given.
    QTest::newRow("the program, map missing")
        << true << false << QByteArray("trasa: mapa\xE9.txt: File not found.\n");
}

void TestBatch::namesThatAreNotTextOpenTheirFiles() {
    QFETCH(bool, program);
    QFETCH(bool, mapExists);
    QFETCH(QByteArray, err);

    QTemporaryDir dir;
    const std::filesystem::path folder = toPath(dir.path());
    // Declared after `dir` and so destroyed before it: the files are gone by the time
    // QTemporaryDir removes the folder.
    const EmptiedAtEnd emptied(folder);
    // Latin-1 "é": a byte that UTF-8 never has alone.
    const std::string map = "mapa\xE9.txt";
    const std::string moves = "tahy\xE9.txt";
    const std::string picture = "obr\xE9.png";
    if (mapExists)
        std::ofstream(folder / map, std::ios::binary) << "S::C\r\n";

    QByteArray shownErr;
    if (program) {
        // The names go to the program as bytes through the shell's printf.
        QProcess shell;
        // QProcess takes its arguments as QString, which cannot carry this lone byte. The script
        // therefore makes it itself: octal 351 is hexadecimal E9. The program's path arrives as
        // $0, and exec puts the program in the shell's place, so the exit code read below is its
        // own.
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec \"$0\" --batch \"$(printf 'mapa\\351.txt')\" "
                                    "\"$(printf 'tahy\\351.txt')\" --picture \"$(printf "
                                    "'obr\\351.png')\""),
                     QStringLiteral(TRASA_PROGRAM)});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), mapExists ? 0 : 1);
        shownErr = shell.readAllStandardError();
    } else {
        std::ostringstream out;
        std::ostringstream errors;
        // Here the paths are built from bytes and go to runBatch without passing through any
        // QString.
        QCOMPARE(runBatch({folder / map, folder / moves, folder / picture}, out, errors),
                 ExitStatus::Success);
        shownErr = QByteArray::fromStdString(errors.str());
    }
    QCOMPARE(shownErr, err);

    // Counted with the standard library, which takes names as bytes.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    if (!mapExists) {
        // A map that cannot be found must leave no output behind, not even an empty file.
        QCOMPARE(files, 0);
        return;
    }
    // The files of those very names, and no others.
    QCOMPARE(files, 3);
    // Opening the files by the same bytes proves the names; a converted name would make the count
    // right but these reads empty.
    QCOMPARE(readBytes(folder / moves), QByteArray("1,0\r\n0,0\r\n0,0\r\n"));
    QCOMPARE(QImage::fromData(readBytes(folder / picture), "PNG").size(), QSize(600, 600));
}

// Each row runs the same maps with another number of workers, and the three spellings of the
// option are covered on the way.
void TestBatch::manyMapsAsOneMapRuns_data() {
    QTest::addColumn<QStringList>("jobs"); // the -j option, if any

    QTest::newRow("a worker per core") << QStringList();
    QTest::newRow("one worker") << QStringList{"-j", "1"};
    QTest::newRow("two workers, joined") << QStringList{"-j2"};
    QTest::newRow("more workers than maps") << QStringList{"--jobs=40"};
}

// Every map's files are those of a one-map run, byte for byte; the lines come in the given order
// whatever order the workers finish in; each map starts from a fresh grid.
void TestBatch::manyMapsAsOneMapRuns() {
    QFETCH(QStringList, jobs);
    QTemporaryDir dir;
    QStringList maps;
    for (const QString& name :
         examplesDir().entryList({QStringLiteral("mapa??.txt")}, QDir::Files, QDir::Name)) {
        maps << examplesDir().filePath(name);
    }
    // A small map after a large one: on a grid kept from the large map it would route through
    // the large map's cells.
    writeFile(dir.filePath(QStringLiteral("maly.TXT")), "S::\r\nXX:\r\nXXC\r\n");
    // A name without an extension, and a map with neither S nor C, so it cannot end with a goal
    // reached.
    writeFile(dir.filePath(QStringLiteral("jen tečka")), ".\r\n");
    // The first example moves to the end, so the given order is not the sorted one, and output
    // sorted by name would fail.
    maps << QStringLiteral("maly.TXT") << QStringLiteral("jen tečka") << maps.first();
    maps.removeFirst();

    QString expectedOut;
    QString expectedErr; // the maps' findings
    int worst = 0;       // none of them fails; some do not reach a goal
    QDir().mkpath(dir.filePath(QStringLiteral("jeden")));
    for (const QString& map : maps) {
        // The name that the many-maps run gives to a map's files; using it here as well lets the
        // two folders be compared name by name.
        const QString name = QString::fromStdU16String(outputName(toPath(map)).u16string());
        // One program for each map sets the standard that the run on all maps is measured by.
        const ProgramRun one =
            runProgram(dir.path(), {"--batch", map, "jeden/" + name + "-tahy.txt", "--picture",
                                    "jeden/" + name + ".png"});
        QVERIFY2(one.status == 0 || one.status == 3, qPrintable(one.err));
        worst = std::max(worst, one.status);
        expectedErr += one.err;
        // Its lines, the dimensions and the route report, as one.
        QString lines = one.out.trimmed();
        // The two lines of a one-map run, dimensions and report, become one here: the map as
        // given, a colon, and both parts joined by a semicolon.
        expectedOut +=
            map + QStringLiteral(": ") + lines.replace(u'\n', QStringLiteral("; ")) + u'\n';
    }
    // Makes sure that the run on many maps has a status other than 0 to pass on.
    QCOMPARE(worst, 3);

    // The first run makes the folder, the second replaces its files.
    const ProgramRun many = runProgram(
        dir.path(), QStringList{"--batch", "--pictures", "--out", "mnoho"} + jobs + maps);
    const ProgramRun again = runProgram(
        dir.path(), QStringList{"--batch", "--pictures", "--out", "mnoho"} + jobs + maps);
    // Likewise for the findings: with none among the maps, the comparison of standard error would
    // prove nothing.
    QVERIFY(expectedErr.contains(QStringLiteral("varování")));
    for (const ProgramRun& run : {many, again}) {
        QCOMPARE(run.err, expectedErr);
        QCOMPARE(run.status, worst);
        QCOMPARE(run.out, expectedOut);
    }
    const QStringList written = QDir(dir.filePath(QStringLiteral("mnoho"))).entryList(QDir::Files);
    // A move file and a picture for each map, and no temporary file besides.
    QCOMPARE(written.size(), 2 * maps.size());
    for (const QString& file : written) {
        QCOMPARE(readFile(dir.filePath("mnoho/" + file)), readFile(dir.filePath("jeden/" + file)));
    }
    // The small map is 3 x 3 and the picture 600 x 600, so this pixel falls in the middle of row
    // 1, column 2, the first cell after S.
    const QImage picture(dir.filePath(QStringLiteral("mnoho/maly.png")), "PNG");
    QCOMPARE(picture.pixel(300, 100), qRgb(255, 255, 255)); // driven
}

// Statuses have the meanings of the one-map rows, with the worst one standing for the whole run.
// Maps are written as given before the run and must be unchanged after it.
void TestBatch::manyMaps_data() {
    QTest::addColumn<MapFiles>("maps");
    QTest::addColumn<QStringList>("arguments"); // run in the row's folder, whose "out" exists
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");         // exactly; for a usage error what it starts with
    QTest::addColumn<QStringList>("written"); // the files in "out" afterwards

    const QByteArray small("S::C\r\n");
    const QByteArray noGoal("S::X\r\n");
    const QString dims = QStringLiteral(": Rozměr mapy : 4 x 1\n");
    const QString reached = QStringLiteral(": Rozměr mapy : 4 x 1; Tahů: 3, cíl dosažen.\n");
    const QString notReached = QStringLiteral(
        ": Rozměr mapy : 4 x 1; Tahů: 2, cíl nedosažen: trasa končí na řádku 1, ve sloupci 3.\n");
    const QStringList usage{"trasa: "};
    // In S::X the route ends in column 3, beside no goal, so one map gives two findings: one on
    // the map as a whole, one on that cell.
    const QString noGoalFindings = QStringLiteral("b.txt:1:1: varování: mapa nemá cíl C\n"
                                                  "b.txt:1:3: varování: trasa tu končí a vedle "
                                                  "není cíl C\n");

    // The maps are given as b, a and reported in that order, while the folder's listing is sorted.
    QTest::newRow("moves only") << MapFiles{{"a.txt", small}, {"b.txt", small}}
                                << QStringList{"--batch", "--out", "out", "b.txt", "a.txt"} << 0
                                << "b.txt" + reached + "a.txt" + reached << QString()
                                << QStringList{"a-tahy.txt", "b-tahy.txt"};
    // One map without a reached goal is enough for status 3, although the other one, which comes
    // later, succeeds.
    QTest::newRow("a goal not reached")
        << MapFiles{{"a.txt", small}, {"b.txt", noGoal}}
        << QStringList{"--batch", "--out", "out", "b.txt", "a.txt"} << 3
        << "b.txt" + notReached + "a.txt" + reached << noGoalFindings
        << QStringList{"a-tahy.txt", "b-tahy.txt"};
    // Status 1 wins over 3 here, so the worst status is not simply the greatest number.
    QTest::newRow("a failure is worse than a goal not reached")
        << MapFiles{{"b.txt", noGoal}} << QStringList{"--batch", "--out", "out", "nic.txt", "b.txt"}
        << 1 << "b.txt" + notReached
        << QStringLiteral("trasa: nic.txt: File not found.\n") + noGoalFindings
        << QStringList{"b-tahy.txt"};
    // One map is missing and one is a cell too wide, before and after a good one; each gets its
    // own message, and just the good one has a line and files.
    QTest::newRow("failing maps do not stop the others")
        << MapFiles{{"a.txt", small}, {"velka.txt", QByteArray(261, ':') + "\r\n"}}
        << QStringList{"--batch", "--out", "out", "--pictures", "nic.txt", "a.txt", "velka.txt"}
        << 1 << "a.txt" + reached
        << QStringLiteral("trasa: nic.txt: File not found.\n"
                          "trasa: velka.txt: Mapa je příliš velká: nejvýše 260 řádků po 260 "
                          "znacích.\n")
        << QStringList{"a-tahy.txt", "a.png"};
    // A folder in the place of the move file.
    QTest::newRow("a failure after the dimensions")
        << MapFiles{{"a.txt", small}, {"out/a-tahy.txt/x", small}}
        << QStringList{"--batch", "--out", "out", "a.txt", "-j", "2"} << 1 << "a.txt" + dims
        << QStringLiteral("trasa: out/a-tahy.txt: File access denied.\n") << QStringList();
    // Both maps would write a-tahy.txt, as neither the folder nor the extension goes into the
    // output's name. This can be told from the command line alone, hence a usage error.
    QTest::newRow("the same name in two folders")
        << MapFiles{{"a.txt", small}, {"sub/a.TXT", small}}
        << QStringList{"--batch", "--out", "out", "a.txt", "sub/a.TXT"} << 2 << QString()
        << usage.first() << QStringList();
    // The second spelling leads to the same output name, so it is refused in the same way.
    QTest::newRow("the same map twice")
        << MapFiles{{"a.txt", small}} << QStringList{"--batch", "--out", "out", "a.txt", "./a.txt"}
        << 2 << QString() << usage.first() << QStringList();
    // The map given first lies where the second one's moves would go. The run is refused before
    // any map is read, and the file listed in "out" is that map itself.
    QTest::newRow("a move file that is another map")
        << MapFiles{{"out/a-tahy.txt", small}, {"a.txt", small}}
        << QStringList{"--batch", "--out", "out", "out/a-tahy.txt", "a.txt"} << 1 << QString()
        << QStringLiteral("trasa: Výstup mapy a.txt by přepsal mapu out/a-tahy.txt.\n")
        << QStringList{"a-tahy.txt"};
    // The same clash through the picture, with the endangered map given after the one that would
    // overwrite it.
    QTest::newRow("a picture that is another map")
        << MapFiles{{"out/a.png", small}, {"a.txt", small}}
        << QStringList{"--batch", "--out", "out", "--pictures", "a.txt", "out/a.png"} << 1
        << QString() << QStringLiteral("trasa: Výstup mapy a.txt by přepsal mapu out/a.png.\n")
        << QStringList{"a.png"};
    QTest::newRow("no map") << MapFiles{} << QStringList{"--batch", "--out", "out"} << 2
                            << QString() << usage.first() << QStringList();
    QTest::newRow("one picture name for many maps")
        << MapFiles{{"a.txt", small}}
        << QStringList{"--batch", "--out", "out", "a.txt", "--picture", "a.png"} << 2 << QString()
        << usage.first() << QStringList();
    // At least one worker is needed, so 0 is refused like a word that is no number.
    QTest::newRow("no workers") << MapFiles{{"a.txt", small}}
                                << QStringList{"--batch", "--out", "out", "-j", "0", "a.txt"} << 2
                                << QString() << usage.first() << QStringList();
    QTest::newRow("workers not a number")
        << MapFiles{{"a.txt", small}} << QStringList{"--batch", "--out", "out", "-j", "x", "a.txt"}
        << 2 << QString() << usage.first() << QStringList();
    QTest::newRow("pictures without an output folder")
        << MapFiles{{"a.txt", small}} << QStringList{"--batch", "a.txt", "b.txt", "--pictures"} << 2
        << QString() << usage.first() << QStringList();
    QTest::newRow("an output folder without --batch")
        << MapFiles{{"a.txt", small}} << QStringList{"--out", "out", "a.txt"} << 2 << QString()
        << usage.first() << QStringList();
}

void TestBatch::manyMaps() {
    QFETCH(MapFiles, maps);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    writeMaps(dir.path(), maps);

    const ProgramRun run = runProgram(dir.path(), arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    // For wrong use the row holds just the beginning of the message, so its form is checked
    // instead; any other message has to match in full.
    if (status == 2)
        QVERIFY2(run.err.startsWith(err) && isUsageError(run.err), qPrintable(run.err));
    else
        QCOMPARE(run.err, err);
    // Folders are left out of this listing, which is why the row with a folder in the move file's
    // place expects an empty list.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files), written);
    // Checks the maps in "out" too, which a wrongly accepted run would have overwritten.
    for (const auto& [name, bytes] : maps)
        QCOMPARE(readFile(dir.filePath(name)), bytes);
}

void TestBatch::outputFolder_data() {
    QTest::addColumn<QString>("out"); // in a folder holding the file "f" and the maps
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("made"); // the folder that holds the move files afterwards

    // The system's own words, which may differ between platforms and are therefore not written
    // out.
    const QString notFolder = QString::fromLocal8Bit(std::generic_category().message(ENOTDIR));
    QTest::newRow("made with its parents") << "nove/hlubsi" << 0 << QString() << "nove/hlubsi";
    // The slash must not end up in the folder's name, nor count as a further, empty one.
    QTest::newRow("a slash at the end") << "nova/" << 0 << QString() << "nova";
    QTest::newRow("there already") << "." << 0 << QString() << ".";
    // One error, however many maps; no map runs and no line is printed.
    QTest::newRow("a file in the way") << "f" << 1 << "trasa: f: " + notFolder + ".\n" << QString();
    // Here the file stands in the way of a parent; the message names the folder that was asked
    // for, not the part that is a file.
    QTest::newRow("a file in the way of a parent")
        << "f/x/y" << 1 << "trasa: f/x/y: " + notFolder + ".\n"
        << QString();
#ifdef Q_OS_UNIX
    QTest::newRow("no permission")
        << "zamceno/x" << 1
        << "trasa: zamceno/x: " + QString::fromLocal8Bit(std::generic_category().message(EACCES)) +
               ".\n"
        << QString();
#endif
}

void TestBatch::outputFolder() {
    QFETCH(QString, out);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, made);
    QTemporaryDir dir;
    const QStringList maps{"a.txt", "b.txt", "c.txt"};
    for (const QString& map : maps)
        writeFile(dir.filePath(map), "S::C\r\n");
    writeFile(dir.filePath(QStringLiteral("f")), "old");
#ifdef Q_OS_UNIX
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zamceno")));
    // May be read and entered but not written to, so no folder can be made in it. Being empty, it
    // can still be removed together with the temporary folder.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("zamceno")),
                                  QFile::ReadOwner | QFile::ExeOwner));
    // Permissions do not stop root, so the expected error would not come; the other rows run all
    // the same.
    if (out.startsWith(QStringLiteral("zamceno")) && geteuid() == 0)
        QSKIP("root may write into any folder");
#endif
    const QStringList before = namesIn(dir.path());

    const ProgramRun run = runProgram(dir.path(), QStringList{"--batch", "--out", out} + maps);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    // An empty folder name marks the rows that fail, where nothing may be printed or made and the
    // file "f" must keep its bytes.
    if (made.isEmpty()) {
        QCOMPARE(run.out, QString());
        QCOMPARE(namesIn(dir.path()), before);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("f"))), QByteArray("old"));
        return;
    }
    QCOMPARE(run.out.count(u'\n'), maps.size());
    for (const QString& map : maps) {
        // Dropping the four characters of ".txt" turns a.txt into a-tahy.txt.
        const QString moves = QDir(dir.filePath(made)).filePath(map.chopped(4) + "-tahy.txt");
        QCOMPARE(readFile(moves), QByteArray("1,0\r\n0,0\r\n0,0\r\n"));
    }
}

#ifdef Q_OS_UNIX
// Names that would split or forge a Czech line stay whole JSON strings; a failed map is a line
// too, with what it came to. Standard error keeps the human messages.
void TestBatch::jsonLines_data() {
    QTest::addColumn<QStringList>("arguments"); // run in a folder holding the maps
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonArray>("lines");
    QTest::addColumn<QString>("err");

    // Builds the object expected for one map. Null stands for what the run did not get to: a map
    // that was not read has no width, and its rows are null with it. Otherwise rows is 1, as in
    // all but one of these maps, and findings start empty; the exceptions are set afterwards.
    const auto line = [](const QString& map, const QJsonValue& width, const QJsonValue& moves,
                         const QJsonValue& goal, const QJsonValue& end, const QJsonValue& undriven,
                         const QJsonValue& report, int status,
                         const QJsonValue& error = QJsonValue::Null) {
        return QJsonObject{{"map", map},
                           {"width", width},
                           {"rows", width.isNull() ? QJsonValue::Null : QJsonValue(1)},
                           {"moves", moves},
                           {"goalReached", goal},
                           {"end", end},
                           {"undriven", undriven},
                           {"report", report},
                           {"findings", QJsonArray()},
                           {"status", status},
                           {"error", error}};
    };
    // Shared by two maps: in S::X the route ends in column 3, and for S::C the end is still column
    // 3, the last route cell, although the third move leads on to the C.
    const QJsonObject end{{"row", 1}, {"column", 3}};
    const QJsonValue null = QJsonValue::Null;
    const QString newline = QStringLiteral("a\nb.txt");
    const QString quotes = QStringLiteral("\"uvoz\\ovky\".txt");
    const QString forged = QStringLiteral("x: Rozměr mapy : 1 x 1; Tahů: 0.txt");
    const QJsonObject reached =
        line(newline, 4, 3, true, end, 0, QStringLiteral("Tahů: 3, cíl dosažen."), 0);
    // Not const, as its findings are filled in below.
    QJsonObject notReached =
        line(quotes, 4, 2, false, end, 0,
             QStringLiteral("Tahů: 2, cíl nedosažen: trasa končí na řádku 1, ve sloupci 3."), 3);
    QJsonObject noStart = line(
        forged, 2, 0, false, null, 2,
        QStringLiteral("Tahů: 0, cíl nedosažen: mapa nemá start S. Neprojeté buňky trasy: 2."), 3);
    // This map has two lines, where the helper assumes one.
    noStart[QStringLiteral("rows")] = 2;
    // The map checks' findings, also on standard error as the text form prints them.
    const auto finding = [](int lineNumber, int column, const QString& text) {
        return QJsonObject{{"line", lineNumber}, {"column", column}, {"text", text}};
    };
    const QString noGoal = QStringLiteral("mapa nemá cíl C");
    const QString endsAlone = QStringLiteral("trasa tu končí a vedle není cíl C");
    notReached[QStringLiteral("findings")] =
        QJsonArray{finding(1, 1, noGoal), finding(1, 3, endsAlone)};
    noStart[QStringLiteral("findings")] =
        QJsonArray{finding(1, 1, QStringLiteral("mapa nemá start S"))};
    // The findings come in the order of the maps on the command line; the first map has none, and
    // the line on nic.txt is put before these where it is expected.
    const QString findingLines = quotes + ":1:1: varování: " + noGoal + u'\n' + quotes +
                                 ":1:3: varování: " + endsAlone + u'\n' + forged +
                                 QStringLiteral(":1:1: varování: mapa nemá start S\n");
    // The error in the object has no "trasa: " in front, while the line on standard error does.
    const QJsonObject missing = line("nic.txt", null, null, null, null, null, null, 1,
                                     QStringLiteral("nic.txt: File not found."));

    // Three workers and four maps, so the objects must be put back into the given order.
    QTest::newRow("many maps") << QStringList{"--batch", "--json",  "--out", "out", "-j3",
                                              newline,   "nic.txt", quotes,  forged}
                               << 1 << QJsonArray{reached, missing, notReached, noStart}
                               << "trasa: nic.txt: File not found.\n" + findingLines;
    QTest::newRow("one map") << QStringList{"--json", "--batch", newline, "t.txt"} << 0
                             << QJsonArray{reached} << QString();
    // The width and the rows are known by then and stay in the object; everything from the moves
    // on is null.
    QTest::newRow("one map, a failure after the dimensions")
        << QStringList{"--batch", "--json", newline, "nic/t.txt"} << 1
        << QJsonArray{line(newline, 4, null, null, null, null, null, 1,
                           QStringLiteral("nic/t.txt: Invalid filename."))}
        << "trasa: nic/t.txt: Invalid filename.\n";
}

void TestBatch::jsonLines() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QJsonArray, lines);
    QFETCH(QString, err);
    QTemporaryDir dir;
    writeMaps(dir.path(), {{"a\nb.txt", "S::C\r\n"},
                           {"\"uvoz\\ovky\".txt", "S::X\r\n"},
                           {"x: Rozměr mapy : 1 x 1; Tahů: 0.txt", ".:\r\n:C\r\n"}});

    const ProgramRun run = runProgram(dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    QVERIFY(run.out.endsWith(u'\n'));
    // The last line feed is cut off so that the split gives no empty item at the end. A line feed
    // from a map's name printed as it is would add a line and fail the count below.
    const QStringList shown = run.out.chopped(1).split(u'\n');
    QCOMPARE(shown.size(), lines.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(shown[i].toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(shown[i]));
        // Objects compare by names and values, so the order of the keys in the printed text does
        // not matter.
        QCOMPARE(parsed.object(), lines[i].toObject());
    }
}

// Symbolic links made as `link` -> `target`, names relative to the row's folder.
using Links = QList<QPair<QString, QString>>;

// Every name under the folder, a link with its target, and the bytes of every file.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> entries;
    const std::filesystem::path root = toPath(folder);
    // The iterator does not descend into linked folders, so what lies behind such a link is not
    // recorded under it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const QString name =
            QString::fromStdString(entry.path().lexically_relative(root).generic_string());
        // Asked first, because is_regular_file follows links: a link to a file would otherwise be
        // recorded as the file, and its replacement by a real one would go unseen.
        if (entry.is_symlink())
            entries[name] = "-> " + QByteArray::fromStdString(
                                        std::filesystem::read_symlink(entry.path()).string());
        else
            entries[name] = entry.is_regular_file() ? readBytes(entry.path()) : "folder";
    }
    return entries;
}

// Every output is told by the file that its writing reaches, through links too, chains of them,
// and links that name no file yet; a clash is refused before anything is written.
void TestBatch::outputsThroughLinks_data() {
    // Each pair of links is a link and its target, and the target is read from the link's own
    // folder, as the system does it.
    QTest::addColumn<Links>("links");
    QTest::addColumn<QStringList>("arguments"); // in a folder of m.txt, n.txt, out/ and pics/
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("made"); // the files written, beside what was there

    const QString picture =
        QStringLiteral(": Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou.\n");
    // The link leads to no file yet, but writing through it would create o.txt, the very file the
    // moves go to.
    QTest::newRow("picture a link to the move file that is not there yet")
        << Links{{"p.png", "o.txt"}}
        << QStringList{"--batch", "m.txt", "o.txt", "--picture", "p.png"} << 1
        << "trasa: p.png" + picture << QStringList();
    QTest::newRow("picture a chain of links to the move file")
        << Links{{"p.png", "q"}, {"q", "o.txt"}}
        << QStringList{"--batch", "m.txt", "o.txt", "--picture", "p.png"} << 1
        << "trasa: p.png" + picture << QStringList();
    // Neither name is the other's target; they clash just because both end at pics/x.
    QTest::newRow("picture and move file links to one new file")
        << Links{{"p.png", "pics/x"}, {"o.txt", "pics/x"}}
        << QStringList{"--batch", "m.txt", "o.txt", "--picture", "p.png"} << 1
        << "trasa: p.png" + picture << QStringList();
    QTest::newRow("move file a chain of links to the map")
        << Links{{"o.txt", "q"}, {"q", "m.txt"}} << QStringList{"--batch", "m.txt", "o.txt"} << 1
        << QStringLiteral("trasa: o.txt: Soubor s trasou nesmí být soubor mapy.\n")
        << QStringList();
    // A link is no error in itself: the file appears at its target, and the link stays a link.
    QTest::newRow("picture a link to a new file elsewhere: written there")
        << Links{{"p.png", "pics/obr.png"}}
        << QStringList{"--batch", "m.txt", "o.txt", "--picture", "p.png"} << 0 << QString()
        << QStringList{"o.txt", "pics/obr.png"};
    // The target m-tahy.txt is taken from inside "out", so it is the move file of the same map.
    QTest::newRow("many maps: a picture linked to its own move file")
        << Links{{"out/m.png", "m-tahy.txt"}}
        << QStringList{"--batch", "--out", "out", "--pictures", "m.txt"} << 1
        << "trasa: out/m.png" + picture << QStringList();
    QTest::newRow("many maps: one map's moves linked to another's")
        << Links{{"out/m-tahy.txt", "n-tahy.txt"}}
        << QStringList{"--batch", "--out", "out", "m.txt", "n.txt"} << 1
        << QStringLiteral("trasa: Mapy m.txt a n.txt by zapsaly do stejných souborů "
                          "(out/m-tahy.txt, out/n-tahy.txt)\n")
        << QStringList();
    // Two steps lead from out/n.png through pics/x to out/m.png, which is the first map's picture.
    QTest::newRow("many maps: a picture linked to another map's through a chain")
        << Links{{"out/n.png", "../pics/x"}, {"pics/x", "../out/m.png"}}
        << QStringList{"--batch", "--out", "out", "--pictures", "m.txt", "n.txt"} << 1
        << QStringLiteral("trasa: Mapy m.txt a n.txt by zapsaly do stejných souborů "
                          "(out/m.png, out/n.png)\n")
        << QStringList();
    // Here the output reaches a map of the same run, though not the one it is made from; the
    // message names both.
    QTest::newRow("many maps: a move file linked to a map that is not its own")
        << Links{{"out/m-tahy.txt", "../n.txt"}}
        << QStringList{"--batch", "--out", "out", "m.txt", "n.txt"} << 1
        << QStringLiteral("trasa: Výstup mapy m.txt by přepsal mapu n.txt.\n") << QStringList();
    QTest::newRow("many maps: links to new files of their own: written there")
        << Links{{"out/m-tahy.txt", "../pics/m"}, {"out/n-tahy.txt", "../pics/n"}}
        << QStringList{"--batch", "--out", "out", "m.txt", "n.txt"} << 0 << QString()
        << QStringList{"pics/m", "pics/n"};
}

void TestBatch::outputsThroughLinks() {
    QFETCH(Links, links);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QStringList, made);
    QTemporaryDir dir;
    // The routes differ in length, so the two maps have different move files.
    writeMaps(dir.path(), {{"m.txt", "S::C\r\n"}, {"n.txt", "S:C\r\n"}});
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    QDir(dir.path()).mkdir(QStringLiteral("pics"));
    // Creating a symbolic link does not check its target, so links to files that are not there yet
    // can be made before the run.
    for (const auto& [link, target] : links)
        std::filesystem::create_symlink(target.toStdString(), toPath(dir.filePath(link)));
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    const ProgramRun run = runProgram(dir.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    QMap<QString, QByteArray> after = snapshot(dir.path());
    // Takes each expected new file out of the second snapshot; one that is missing or empty gives
    // empty bytes and fails. What remains must equal the state before the run, links and their
    // targets included.
    for (const QString& name : made)
        QVERIFY2(!after.take(name).isEmpty(), qPrintable(name));
    QCOMPARE(after, before);
}

// A move file is written through a link, so a link to one of the maps is refused like the map.
void TestBatch::manyMapsOutputLinkedToAMap() {
    QTemporaryDir dir;
    writeMaps(dir.path(), {{"a.txt", "S::C\r\n"}, {"b.txt", "S::C\r\n"}});
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // The target is relative to "out", so ../b.txt is the second map.
    QVERIFY(
        QFile::link(QStringLiteral("../b.txt"), dir.filePath(QStringLiteral("out/a-tahy.txt"))));
    const ProgramRun run = runProgram(dir.path(), {"--batch", "--out", "out", "a.txt", "b.txt"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("trasa: Výstup mapy a.txt by přepsal mapu b.txt.\n"));
    // Read by its own name: a write through the link would have replaced the map's text by moves.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("b.txt"))), QByteArray("S::C\r\n"));
}

// With standard error on a terminal the progress line is drawn there, over itself; standard
// output still gets the reports alone.
void TestBatch::manyMapsProgressOnATerminal() {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The other side can be opened by its name only after both of these calls have succeeded.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        QSKIP("no pseudo-terminal");
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a.txt")), "S::C\r\n");
    QProcess program;
    // The program opens the terminal as its standard error, while its standard output stays a pipe
    // that is read below.
    program.setStandardErrorFile(terminal);
    startWithoutDisplay(program, dir.path(), {"--batch", "--out", ".", "a.txt", "nic.txt"});
    QByteArray shown;
    // At most 300 waits of 100 ms, some 30 seconds, and an early end at the last count. The
    // message on nic.txt must therefore have been read by then too.
    for (int waited = 0; waited < 300 && !shown.contains("Hotovo 2 z 2 map"); ++waited) {
        pollfd ready{master, POLLIN, 0};
        char buffer[4096];
        // The wait with a time limit keeps read from blocking for good when the program prints
        // nothing.
        if (poll(&ready, 1, 100) == 1) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                shown.append(buffer, n);
        }
    }
    QVERIFY(program.waitForFinished(30000));
    // Kept open until the program has ended, since writing to a terminal whose master side is
    // closed fails.
    close(master);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
             QStringLiteral("a.txt: Rozměr mapy : 4 x 1; Tahů: 3, cíl dosažen.\n"));
    // The carriage return brings the cursor back to the start of the line, which is how each count
    // is drawn over the one before.
    QVERIFY2(shown.contains("\rHotovo 2 z 2 map"), shown.constData());
    QVERIFY2(shown.contains("trasa: nic.txt: File not found."), shown.constData());
}
#endif

// The application object has to exist before the first widget is made, and all cases that run in
// this process share it.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestBatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batch.moc"
