/*
 * Puts small maps through a whole run and compares the findings it returns with lists written out
 * in full: place, kind and Czech text. The data slots fill the tables, the test slots fetch a row
 * and hand it to checkFindings, which turns both sides into text with describe and compares them
 * in order. A missing finding, an extra one or a changed order therefore fails the row. Inline
 * maps are first written to a temporary file; the example maps are read from the folder that an
 * environment variable names.
 */
#include "map_checks.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QDir>
#include <QTest>

#include <memory>

using Kind = trasa::MapFinding::Kind;

namespace {

// Line and column count from 1, and a column is one byte of the map line, so a character that
// takes two bytes also takes two columns.
struct Expected {
    int line;
    int column;
    Kind kind;
    QString text;
};

using ExpectedList = QList<Expected>;

// A cut corner at each kind of turn the trace cuts, along a row turning down and along a column
// turning left; the route reaches its goal.
const QByteArray kCleanWithCutCorners = windowsText({
    "S::XX",
    "XX:XX",
    "XX:XX",
    ":::XX",
    "CXXXX",
});

QString describe(int line, int column, Kind kind, const QString& text) {
    return QStringLiteral("%1:%2 kind %3 %4")
        .arg(line)
        .arg(column)
        .arg(static_cast<int>(kind))
        .arg(text);
}

// Runs the map as the Start run does and compares its findings with those expected.
void checkFindings(const std::filesystem::path& map, const QList<Expected>& expected) {
    TempFiles files;
    const auto grid = std::make_unique<trasa::Grid>();
    RunRecorder run;

    // The whole run is needed, not only a look at the characters: undriven pieces and route ends
    // depend on where the trace went.
    const trasa::RunResult result = run.run(*grid, map, files.path("a.txt"));

    QStringList found;
    for (const trasa::MapFinding& f : result.findings)
        found << describe(f.line, f.column, f.kind, QString::fromStdString(f.text));
    QStringList wanted;
    for (const Expected& f : expected)
        wanted << describe(f.line, f.column, f.kind, f.text);
    // On failure QCOMPARE returns from this helper only, not from the test slot, so a step added
    // after a call of checkFindings would still run.
    QCOMPARE(found, wanted);
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(ExpectedList)

// Each map holds one mistake; the check of the Start run must find it where it stands, and
// nothing else.
class TestMapChecks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data runs first and fills the table,
    // then its partner runs once for each row.
    void findings_data();
    void findings();
    void examples_data();
    void examples();
};

void TestMapChecks::findings_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<ExpectedList>("expected");

    QTest::newRow("clean, with cut corners") << kCleanWithCutCorners << ExpectedList{};
    // E8 could lead a three-byte UTF-8 character, but F8 is no continuation byte, so these letters
    // must not bring the Utf8 finding.
    QTest::newRow("Windows-1250 letters") << windowsText({"S:C", "X\xE8\xF8"}) << ExpectedList{};
    // An empty last line makes the width 0, yet neither LineBeyondWidth nor RowsBeyondWidth is
    // expected beside this finding.
    QTest::newRow("empty last line")
        << windowsText({"S:C", ""})
        << ExpectedList{{2, 1, Kind::EmptyLastLine,
                         "poslední řádek je prázdný: šířka mapy je 0 a obrázek nic neukáže"}};
    // The last line sets the width, here 3, so the finding stands at column 4, the first one the
    // picture leaves out.
    QTest::newRow("line longer than the last")
        << windowsText({"S:C.", "XXX"})
        << ExpectedList{{1, 4, Kind::LineBeyondWidth,
                         "řádek má 4 znaků, šířka mapy je ale délka posledního řádku, 3: znaky "
                         "od sloupce 4 obrázek neukáže"}};
    QTest::newRow("trailing spaces on the last line")
        << windowsText({"S:C", "XXX  "})
        << ExpectedList{{2, 4, Kind::LastLineLongest,
                         "poslední řádek je delší než ostatní (5 znaků, ostatní nejvýš 3): "
                         "obrázek má prázdné sloupce"}};
    // The picture is a square as wide as the last line: with width 3, row 4 is the first one
    // outside it.
    QTest::newRow("more rows than the width")
        << windowsText({"S:C", "XXX", "XXX", "XXX"})
        << ExpectedList{{4, 1, Kind::RowsBeyondWidth,
                         "mapa má 4 řádků, obrázek ukazuje jen 3 × 3 buněk: řádky od 4 neukáže"}};
    // Without a start nothing is driven, and the route cell in column 2 must not be reported as an
    // undriven piece as well.
    QTest::newRow("no start, route cells left")
        << windowsText({"X:C"}) << ExpectedList{{1, 1, Kind::NoStart, "mapa nemá start S"}};
    // The finding stands at the earlier S, while its text names the place of the last one, which
    // is the start that counts.
    QTest::newRow("two starts") << windowsText({"SXC", "XXX", "S:C"})
                                << ExpectedList{
                                       {1, 1, Kind::OtherStart,
                                        "další start S: platí poslední, na řádku 3, ve sloupci 1"}};
    QTest::newRow("no goal") << windowsText({"S::"})
                             << ExpectedList{
                                    {1, 1, Kind::NoGoal, "mapa nemá cíl C"},
                                    {1, 3, Kind::RouteEnd, "trasa tu končí a vedle není cíl C"}};
    // The X in column 4 stops the route at column 3. The map does have a C, so NoGoal must stay
    // away.
    QTest::newRow("route ends away from the goal")
        << windowsText({"S::X.C"})
        << ExpectedList{{1, 3, Kind::RouteEnd, "trasa tu končí a vedle není cíl C"}};
    // The route goes down column 2 from S to C. The branch is columns 3 and 4 of row 3, two cells
    // reported once, at the first. Six rows on a width of 6 avoid RowsBeyondWidth.
    QTest::newRow("branch never driven")
        << windowsText({"XSXXXX", "X:XXXX", "X:::XX", "X:XXXX", "X:XXXX", "XCXXXX"})
        << ExpectedList{{3, 3, Kind::UndrivenPiece,
                         "neprojetý úsek trasy: 2 buněk (odbočka nebo samostatný úsek)"}};
    // Like the clean map but for one more route cell in column 4 of row 1. The count of 1 shows
    // that the corner cell in column 3 is not taken into the piece.
    QTest::newRow("piece beside a cut corner")
        << windowsText({"S:::X", "XX:XX", "XX:XX", ":::XX", "CXXXX"})
        << ExpectedList{{1, 4, Kind::UndrivenPiece,
                         "neprojetý úsek trasy: 1 buněk (odbočka nebo samostatný úsek)"}};
    // The X between the two cells of row 3 parts them, so each is a piece with a finding of its
    // own.
    QTest::newRow("piece on its own")
        << windowsText({"S:C", "XXX", ":X:"})
        << ExpectedList{{3, 1, Kind::UndrivenPiece,
                         "neprojetý úsek trasy: 1 buněk (odbočka nebo samostatný úsek)"},
                        {3, 3, Kind::UndrivenPiece,
                         "neprojetý úsek trasy: 1 buněk (odbočka nebo samostatný úsek)"}};
    QTest::newRow("N in the map") << windowsText({"S:C", "NXX", "XXX"})
                                  << ExpectedList{{2, 1, Kind::DrivenCode,
                                                   "„N“ se v obrázku kreslí jako projetá trasa"}};
    QTest::newRow("Q in the map") << windowsText({"S:C", "XQX", "XXX"})
                                  << ExpectedList{
                                         {2, 2, Kind::GoalEntryCode,
                                          "„Q“ se v obrázku kreslí jako místo vstupu do cíle"}};
    // Repeated characters give one finding, at the first place in reading order, with the number
    // of occurrences in the text; here 2 for rows 2 and 3.
    QTest::newRow("lower-case s")
        << windowsText({"S:C", "sXX", "XsX"})
        << ExpectedList{{2, 1, Kind::LowerCaseStart,
                         "„s“ není start: velká a malá písmena se rozlišují (v mapě 2×)"}};
    QTest::newRow("lower-case c")
        << windowsText({"S:C", "XXc", "XXX"})
        << ExpectedList{{2, 3, Kind::LowerCaseGoal,
                         "„c“ není cíl: velká a malá písmena se rozlišují (v mapě 1×)"}};
    QTest::newRow("lower-case x")
        << windowsText({"S:C", "XxX", "xXx"})
        << ExpectedList{{2, 2, Kind::LowerCaseNoRoad,
                         "„x“ není X: velká a malá písmena se rozlišují (v mapě 3×)"}};
    QTest::newRow("tabs") << windowsText({"S:C", "X\tX", "\tXX"})
                          << ExpectedList{
                                 {2, 2, Kind::Tab, "tabulátor je jedna buňka mapy (v mapě 2×)"}};
    QTest::newRow("saved as UTF-8")
        << windowsText({"S:C", "X\xC5\x99", "XXX"})
        << ExpectedList{{2, 2, Kind::Utf8,
                         "soubor vypadá jako UTF-8, mapa se ale čte jako Windows-1250: „ř“ tu "
                         "zabírá 2 buňky"}};
    QTest::newRow("UTF-8 of four bytes, after an overlong form")
        << windowsText(
               {"S:C\xE0\x80\x80", "\xF0\x9F\x9A\x97X", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"})
        << ExpectedList{{2, 1, Kind::Utf8,
                         "soubor vypadá jako UTF-8, mapa se ale čte jako Windows-1250: „🚗“ tu "
                         "zabírá 4 buňky"}};
    // With no line at all, only the missing start and goal are reported, both at 1,1;
    // EmptyLastLine needs a last line.
    QTest::newRow("empty file") << QByteArray()
                                << ExpectedList{{1, 1, Kind::NoStart, "mapa nemá start S"},
                                                {1, 1, Kind::NoGoal, "mapa nemá cíl C"}};
    // Findings are ordered by line, then column. At 1,3 two share a place, and the expected order
    // there has LineBeyondWidth first.
    QTest::newRow("several, in reading order")
        << windowsText({"X:c", "\tXXX", "XX"})
        << ExpectedList{
               {1, 1, Kind::NoStart, "mapa nemá start S"},
               {1, 1, Kind::NoGoal, "mapa nemá cíl C"},
               {1, 3, Kind::LineBeyondWidth,
                "řádek má 3 znaků, šířka mapy je ale délka posledního řádku, 2: znaky od sloupce "
                "3 obrázek neukáže"},
               {1, 3, Kind::LowerCaseGoal,
                "„c“ není cíl: velká a malá písmena se rozlišují (v mapě 1×)"},
               {2, 1, Kind::Tab, "tabulátor je jedna buňka mapy (v mapě 1×)"},
               {2, 3, Kind::LineBeyondWidth,
                "řádek má 4 znaků, šířka mapy je ale délka posledního řádku, 2: znaky od sloupce "
                "3 obrázek neukáže"},
               {3, 1, Kind::RowsBeyondWidth,
                "mapa má 3 řádků, obrázek ukazuje jen 2 × 2 buněk: řádky od 3 neukáže"},
           };
}

void TestMapChecks::findings() {
    QFETCH(QByteArray, map);
    QFETCH(ExpectedList, expected);
    const TempFiles files;
    checkFindings(files.write("map.txt", map), expected);
}

void TestMapChecks::examples_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<ExpectedList>("expected");

    // If the variable is not set, the path is empty and QDir takes the working directory, so the
    // example maps are then looked for there.
    const QDir dir(qEnvironmentVariable("TRASA_EXAMPLES"));
    QTest::newRow("mapa01.txt") << dir.filePath("mapa01.txt")
                                << ExpectedList{{16, 22, Kind::UndrivenPiece,
                                                 "neprojetý úsek trasy: 10 buněk (odbočka nebo "
                                                 "samostatný úsek)"}};
    QTest::newRow("mapa02.txt") << dir.filePath("mapa02.txt") << ExpectedList{};
    QTest::newRow("mapa03.txt") << dir.filePath("mapa03.txt")
                                << ExpectedList{{6, 15, Kind::RouteEnd,
                                                 "trasa tu končí a vedle není cíl C"}};
    QTest::newRow("mapa04.txt") << dir.filePath("mapa04.txt") << ExpectedList{};
}

void TestMapChecks::examples() {
    QFETCH(QString, map);
    QFETCH(ExpectedList, expected);
    // Passing UTF-16 lets the path class do the conversion, so letters outside ASCII in the folder
    // name do not hang on a narrow encoding.
    checkFindings(map.toStdU16String(), expected);
}

// This main creates no application object, so the tests here must not need widgets or an event
// loop. The moc file is included because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestMapChecks)
#include "tst_map_checks.moc"
