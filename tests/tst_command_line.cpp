/*
 * Tests how arguments are parsed, whether a display may be opened, and how the built program
 * behaves when run with them. Each _data slot fills a table, and Qt Test runs the slot of the same
 * name once per row, in a fresh pass. The parsing tests call parseCommandLine directly, and the
 * display test feeds the options it returns to displayMayOpen with a made-up environment. The last
 * test starts the real program in a temporary folder, with its standard output in different
 * states, and checks status, both outputs and the files left behind.
 */
#include "command_line.h"
#include "device_nodes.h"
#include "display_check.h"
#include "privileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>

#include <unistd.h>

using trasa::Argument;
using trasa::CommandLine;
using trasa::displayMayOpen;
using trasa::kNoDisplayMessage;
using trasa::parseCommandLine;
using trasa::QtOption;
using trasa::usageText;
using trasa::versionText;
using trasa::test::Device;
using trasa::test::makeDevice;

using Action = CommandLine::Action;

namespace {

// The first element stands where a program finds its own name, so {"m.txt"} becomes two arguments.
// The texts go through UTF-16 and a path, which gives names with Czech letters the platform's
// native encoding.
std::vector<Argument> argumentsOf(const QStringList& texts) {
    std::vector<Argument> arguments{"trasa"};
    for (const QString& text : texts)
        arguments.push_back(std::filesystem::path(text.toStdU16String()).native());
    return arguments;
}

// The way back from argumentsOf, again through UTF-16. An empty path gives an empty text, and that
// compares equal to the QString() the rows use for a name not given.
QString textOf(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// Puts options and values back into one list in their order, so it can be compared with the
// arguments typed. "-platform" with the value "offscreen" gives two texts, while "--style=fusion",
// with no separate value, stays one.
QStringList flattened(const std::vector<QtOption>& options) {
    QStringList texts;
    for (const QtOption& option : options) {
        texts << textOf(option.option);
        if (option.value)
            texts << textOf(*option.value);
    }
    return texts;
}

// Reads without the Text flag, so "\r\n" reaches the comparison unchanged. A file that cannot be
// opened gives the same empty bytes as an empty one, which still differs from the non-empty
// contents expected here.
QByteArray readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Starts with a newline because it also ends the message line before it; the messages given to
// usage() therefore carry none.
const QString kTryHelp = QStringLiteral("\nZkuste „trasa --help“.\n");

} // namespace

// Private slots are what Qt Test runs as tests. A slot ending in _data is not a test itself but is
// called first to fill the table for its namesake, so the two names must change together.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void manyMapsOptions_data();
    void manyMapsOptions();
    void helpFitsEightyColumns();
    void display_data();
    void display();
    void program_data();
    void program();
};

// The values streamed into a row must follow the order and the exact types of these columns,
// because QFETCH looks them up by name and type.
void TestCommandLine::parses_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QString>("error");

    // A row that should succeed: the error must be empty, and so must each field left at its
    // default.
    const auto row = [](const char* name, const QStringList& arguments, Action action,
                        const QString& map = {}, const QString& moves = {},
                        const QString& picture = {}, const QStringList& qtOptions = {}) {
        QTest::newRow(name) << arguments << int(action) << map << moves << picture << qtOptions
                            << QString();
    };
    // A row that should fail. It also demands that nothing parsed so far is handed over: "picture
    // twice" names a map and a move file, yet map, moves and picture are all expected empty.
    const auto wrong = [](const char* name, const QStringList& arguments, const QString& error) {
        QTest::newRow(name) << arguments << int(Action::UsageError) << QString() << QString()
                            << QString() << QStringList() << error;
    };
    row("nothing", {}, Action::Windows);
    row("map", {"m.txt"}, Action::Windows, "m.txt");
    row("map and moves", {"m.txt", "tahy"}, Action::Windows, "m.txt", "tahy");
    // A single dash is a name here, although "-x" below is refused as an unknown option.
    row("a dash alone is a file", {"-"}, Action::Windows, "-");
    wrong("three files", {"a", "b", "c"}, "Nejvýše dva soubory: mapa a soubor s trasou");
    wrong("picture without batch", {"m.txt", "--picture", "p.png"},
          "--picture patří jen k --batch");

    row("batch", {"--batch", "m.txt", "tahy"}, Action::Batch, "m.txt", "tahy");
    row("batch with picture", {"--batch", "m.txt", "t.txt", "--picture", "p.png"}, Action::Batch,
        "m.txt", "t.txt", "p.png");
    row("options first", {"--picture=p.png", "--batch", "m.txt", "t.txt"}, Action::Batch, "m.txt",
        "t.txt", "p.png");
    // --picture takes the next argument whatever it looks like, so "--x" is the picture's name and
    // not an unknown option.
    row("a picture named like an option", {"--batch", "m.txt", "t.txt", "--picture", "--x"},
        Action::Batch, "m.txt", "t.txt", "--x");
    // After "--" the rest are files, so "--help" becomes the move file and the action stays Batch
    // instead of turning into Help.
    row("a file named like an option", {"--batch", "--", "-m.txt", "--help"}, Action::Batch,
        "-m.txt", "--help");
    wrong("batch without files", {"--batch"}, "--batch potřebuje soubor mapy a soubor s trasou");
    wrong("batch with one file", {"--batch", "m.txt"},
          "--batch potřebuje soubor mapy a soubor s trasou");
    wrong("batch with three files", {"--batch", "m.txt", "t.txt", "x"},
          "--batch potřebuje soubor mapy a soubor s trasou");
    wrong("picture without its name", {"--batch", "m.txt", "t.txt", "--picture"},
          "Volba --picture potřebuje název souboru");
    // The separate and the joined form count as the same option, so one of each is already a
    // repetition.
    wrong("picture twice", {"--batch", "m.txt", "t.txt", "--picture", "a.png", "--picture=b.png"},
          "Volba --picture je zadána víckrát");
    // An empty argument is not a missing one: "--picture" at the very end needs a name, while
    // "--picture" followed by "" has one that is empty, and the messages differ.
    wrong("empty picture name", {"--batch", "m.txt", "t.txt", "--picture", ""},
          "Název souboru nesmí být prázdný");
    wrong("empty joined picture name", {"--batch", "m.txt", "t.txt", "--picture="},
          "Název souboru nesmí být prázdný");
    wrong("empty map name", {"--batch", "", "t.txt"}, "Název souboru nesmí být prázdný");
    wrong("empty name in the windows", {""}, "Název souboru nesmí být prázdný");
    wrong("unknown option", {"--fast", "m.txt"}, "Neznámá volba --fast");
    // The message repeats the whole argument, value included, and not just the part before "=".
    wrong("unknown option with a value", {"--fast=1"}, "Neznámá volba --fast=1");
    wrong("unknown short option", {"-x"}, "Neznámá volba -x");
    wrong("help with a value", {"--help=1"}, "Volba --help nemá hodnotu: --help=1");
    wrong("batch with a value", {"--batch=1", "m.txt", "t.txt"},
          "Volba --batch nemá hodnotu: --batch=1");
    wrong("version with a value", {"--version=2"}, "Volba --version nemá hodnotu: --version=2");
    // Finding --help must not end the parsing: a later mistake still turns the result into a usage
    // error.
    wrong("an error beside help", {"--help", "--bogus"}, "Neznámá volba --bogus");

    row("help", {"--help"}, Action::Help);
    row("short help", {"-h"}, Action::Help);
    // Help wins over the file count. Without --help these arguments would fail, as "batch with one
    // file" does; with it there is no error, and the map is not reported either.
    row("help beside files", {"--batch", "m.txt", "--help"}, Action::Help);
    row("version", {"--version"}, Action::Version);

    // Qt's own options, with one dash or two, in their order; their values are not files.
    row("platform and style", {"-platform", "offscreen", "m.txt", "--style=fusion", "t"},
        Action::Windows, "m.txt", "t", {}, {"-platform", "offscreen", "--style=fusion"});
    // -qwindowtitle takes "m.txt" as its value, so map stays empty, while -reverse can stand last
    // because it needs no value.
    row("display and a title", {"--display", ":1", "-qwindowtitle", "m.txt", "-reverse"},
        Action::Windows, {}, {}, {}, {"--display", ":1", "-qwindowtitle", "m.txt", "-reverse"});
    row("style as the next argument", {"-style", "fusion"}, Action::Windows, {}, {}, {},
        {"-style", "fusion"});
    wrong("platform without its value", {"m.txt", "-platform"},
          "Volba -platform potřebuje hodnotu");
    // Unlike --style, which is accepted both joined and separate, -platform takes its value only
    // from the next argument.
    wrong("platform joined", {"-platform=offscreen"},
          "Volba -platform má hodnotu v dalším argumentu, ne za „=“: -platform=offscreen");
    wrong("Qt's options in the batch mode", {"--batch", "m.txt", "t.txt", "-style", "fusion"},
          "Volba -style patří jen k oknům");
}

// A failed QCOMPARE leaves the slot at once. The error is compared first, so a row that goes wrong
// shows the parser's own message before a less telling difference in the action or the files.
void TestCommandLine::parses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QFETCH(QString, picture);
    QFETCH(QStringList, qtOptions);
    QFETCH(QString, error);

    const CommandLine line = parseCommandLine(argumentsOf(arguments));
    QCOMPARE(line.error, error);
    QCOMPARE(int(line.action), action);
    QCOMPARE(textOf(line.map), map);
    QCOMPARE(textOf(line.moves), moves);
    QCOMPARE(textOf(line.picture), picture);
    QCOMPARE(flattened(line.qtOptions), qtOptions);
}

// The worker count in every form GNU tools take it, and --json with either batch form.
void TestCommandLine::manyMapsOptions_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("error");

    // The beginning shared by most of the rows; --out beside --batch is what makes the expected
    // action ManyMaps instead of Batch.
    const QStringList out{"--batch", "--out", "o"};
    const auto row = [](const char* name, const QStringList& arguments, Action action, int jobs,
                        bool json) {
        QTest::newRow(name) << arguments << int(action) << jobs << json << QString();
    };
    // The 0 and false are expectations too: "-j2 --jobs=3" must not leave 2 behind in jobs, nor a
    // refused --json leave json set.
    const auto wrong = [](const char* name, const QStringList& arguments, const QString& error) {
        QTest::newRow(name) << arguments << int(Action::UsageError) << 0 << false << error;
    };
    // Zero means that no count was given. It cannot be confused with a count from the user,
    // because "-j0" is refused below.
    row("no workers named", out + QStringList{"m.txt"}, Action::ManyMaps, 0, false);
    row("-j N", out + QStringList{"-j", "4", "m.txt"}, Action::ManyMaps, 4, false);
    row("-jN", out + QStringList{"-j12", "m.txt"}, Action::ManyMaps, 12, false);
    row("--jobs N", out + QStringList{"--jobs", "3", "m.txt"}, Action::ManyMaps, 3, false);
    row("--jobs=N", out + QStringList{"m.txt", "--jobs=2"}, Action::ManyMaps, 2, false);
    row("json, many maps", out + QStringList{"--json", "m.txt"}, Action::ManyMaps, 0, true);
    row("json, one map", {"--json", "--batch", "m.txt", "t.txt"}, Action::Batch, 0, true);
    // All that follows -j in the same argument is the count, so "-j=4" offers "=4", which is not a
    // number. Only the long form uses "=" as a separator.
    wrong("-j=N", out + QStringList{"-j=4", "m.txt"}, "-j potřebuje kladný počet: =4");
    wrong("-j without its number", out + QStringList{"m.txt", "-j"}, "Volba -j potřebuje počet");
    wrong("--jobs without its number", out + QStringList{"m.txt", "--jobs"},
          "Volba --jobs potřebuje počet");
    wrong("--jobs not a number", out + QStringList{"--jobs=x", "m.txt"},
          "--jobs potřebuje kladný počet: x");
    wrong("-j0", out + QStringList{"-j0", "m.txt"}, "-j potřebuje kladný počet: 0");
    // Both spellings set the same count and so repeat each other; the message names the one that
    // came second.
    wrong("-j and --jobs", out + QStringList{"-j2", "--jobs=3", "m.txt"},
          "Volba --jobs je zadána víckrát");
    wrong("-j with letters", out + QStringList{"-jx", "m.txt"}, "-j potřebuje kladný počet: x");
    wrong("json with a value", out + QStringList{"--json=1", "m.txt"},
          "Volba --json nemá hodnotu: --json=1");
    wrong("json without batch", {"--json", "m.txt"}, "--json patří jen k --batch");
}

void TestCommandLine::manyMapsOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, jobs);
    QFETCH(bool, json);
    QFETCH(QString, error);

    const CommandLine line = parseCommandLine(argumentsOf(arguments));
    QCOMPARE(line.error, error);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.jobs, jobs);
    QCOMPARE(line.json, json);
}

// QString::size counts UTF-16 units and not bytes, so a letter such as "ž" takes one column of the
// 80, not two. The failure prints the line that is too long.
void TestCommandLine::helpFitsEightyColumns() {
    for (const QString& line : usageText().split(u'\n') + versionText().split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestCommandLine::display_data() {
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("mayOpen");

    QTest::newRow("nothing named") << QStringList() << QStringList() << false;
    QTest::newRow("an X display") << QStringList() << QStringList{"DISPLAY=:0"} << true;
    // A variable that is set but empty counts the same as one that is absent.
    QTest::newRow("an empty X display") << QStringList() << QStringList{"DISPLAY="} << false;
    QTest::newRow("a Wayland display")
        << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("offscreen from the environment")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    // With xcb chosen only an X display helps; WAYLAND_DISPLAY is set here and must not change the
    // answer.
    QTest::newRow("X from the environment, no display")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w"} << false;
    // The part after the colon holds options for the platform, so "xcb:nograb" has to be treated
    // as xcb.
    QTest::newRow("X with options, no display")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb:nograb"} << false;
    // The semicolon separates platforms to try in turn. An xcb later in the list must not cause a
    // refusal, even though DISPLAY is not set.
    QTest::newRow("a list with Wayland first")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << true;
    // This row and the next cross the two sources in both directions: offscreen over xcb may open,
    // xcb over offscreen may not. The answer follows the option each time.
    QTest::newRow("the option before the environment")
        << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    QTest::newRow("X as the option, no display")
        << QStringList{"--platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
    // The display option makes up for the missing DISPLAY variable.
    QTest::newRow("X with a display option")
        << QStringList{"-platform", "xcb", "--display", ":1"} << QStringList() << true;
    QTest::newRow("a display option by default")
        << QStringList{"-display", ":1"} << QStringList() << true;
    // Here "-display" is the title's value. A search through all the texts would take it for an
    // option and answer true, so options and values have to be kept apart.
    QTest::newRow("a title that reads like an option")
        << QStringList{"-qwindowtitle", "-display"} << QStringList() << false;
}

// The options come from the real parser, so the test also covers how it pairs options with values.
// The action is checked first because a usage error would leave nothing meaningful to decide on.
void TestCommandLine::display() {
    QFETCH(QStringList, qtOptions);
    QFETCH(QStringList, environment);
    QFETCH(bool, mayOpen);

    const CommandLine line = parseCommandLine(argumentsOf(qtOptions));
    QCOMPARE(int(line.action), int(Action::Windows));
    // Starts empty, not as a copy of this process's environment, so a DISPLAY on the machine
    // running the tests cannot change a result.
    QProcessEnvironment settings;
    // Splits at the first "=" only: "DISPLAY=:0" gives the name "DISPLAY" and the value ":0", and
    // "DISPLAY=" gives an empty value.
    for (const QString& setting : environment)
        settings.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QCOMPARE(displayMayOpen(line.qtOptions, settings), mayOpen);
}

void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");   // run in a folder holding mapa.txt
    QTest::addColumn<QStringList>("environment"); // NAME=value, on top of one without a display
    QTest::addColumn<QString>("output");          // "pipe", "full": a full device, "closed": a
                                                  // pipe nobody reads, "shut": no standard output
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");      // a part of it; empty: nothing
    QTest::addColumn<QByteArray>("moves"); // tahy.txt afterwards

    const QString noDisplay = QString::fromUtf8(kNoDisplayMessage) + u'\n';
    // One line for each of the three moves that the summary "Tahů: 3" counts, with the line ends
    // as they must stand in the file.
    const QByteArray moves("1,0\r\n0,0\r\n0,0\r\n");
    const QString dims = QStringLiteral("Rozměr mapy : 4 x 1\n");
    // Builds the complete error output, since program() compares it whole when the status is 2.
    const auto usage = [](const char* message) {
        return QStringLiteral("trasa: ") + QString::fromUtf8(message) + kTryHelp;
    };
    QTest::newRow("help") << QStringList{"--help"} << QStringList() << "pipe" << 0 << usageText()
                          << QString() << QByteArray();
    // The GNU form: the version, the copyright, the licence, the warranty.
    QTest::newRow("version") << QStringList{"--version"} << QStringList() << "pipe" << 0
                             << QStringLiteral("trasa " TRASA_VERSION "\n"
                                               "Copyright © 2026 Trasa maintainers\n"
                                               "Licence MIT <https://opensource.org/licenses/"
                                               "MIT>.\n"
                                               "Toto je svobodný software: smíte jej měnit a "
                                               "šířit.\n"
                                               "Není poskytována ŽÁDNÁ ZÁRUKA v rozsahu, který "
                                               "povoluje zákon.\n")
                             << QString() << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QStringList() << "pipe" << 2
                                    << QString() << usage("Neznámá volba --bogus") << QByteArray();
    QTest::newRow("help with a value")
        << QStringList{"--help=1"} << QStringList() << "pipe" << 2 << QString()
        << usage("Volba --help nemá hodnotu: --help=1") << QByteArray();
    // The arguments are refused before files are touched, so tahy.txt must still hold its old
    // contents.
    QTest::newRow("picture twice")
        << QStringList{"--batch", "mapa.txt",  "tahy.txt", "--picture",
                       "a.png",   "--picture", "b.png"}
        << QStringList() << "pipe" << 2 << QString() << usage("Volba --picture je zadána víckrát")
        << QByteArray("old");
    QTest::newRow("help on a full disk")
        << QStringList{"--help"} << QStringList() << "full" << 1 << QString()
        << "trasa: standardní výstup: No space left on device\n"
        << QByteArray();
    QTest::newRow("version to a closed pipe")
        << QStringList{"--version"} << QStringList() << "closed" << 1 << QString()
        << "trasa: standardní výstup: Broken pipe\n"
        << QByteArray();
    // Not even a file that the program opens takes the place of the missing output.
    QTest::newRow("version with no standard output")
        << QStringList{"--version"} << QStringList() << "shut" << 1 << QString()
        << "trasa: standardní výstup je zavřený\n"
        << QByteArray();
    // The moves are expected in the file even though the status is 1: a missing standard output
    // spoils the report, not the result.
    QTest::newRow("batch with no standard output")
        << QStringList{"--batch", "mapa.txt", "tahy.txt"} << QStringList() << "shut" << 1
        << QString() << "trasa: standardní výstup je zavřený\n"
        << moves;
    // This mode writes mapa-tahy.txt into the folder given by --out, so tahy.txt is expected
    // unchanged here.
    QTest::newRow("many maps with no standard output")
        << QStringList{"--batch", "--out", ".", "mapa.txt", "-j", "1"} << QStringList() << "shut"
        << 1 << QString() << "trasa: standardní výstup je zavřený\n"
        << QByteArray();
    QTest::newRow("batch") << QStringList{"--batch", "mapa.txt", "tahy.txt"} << QStringList()
                           << "pipe" << 0 << dims + QStringLiteral("Tahů: 3, cíl dosažen.\n")
                           << QString() << moves;
    // The run finishes its files before it reports the output.
    QTest::newRow("batch to a closed pipe")
        << QStringList{"--batch", "mapa.txt", "tahy.txt"} << QStringList() << "closed" << 1
        << QString() << "trasa: standardní výstup: Broken pipe\n"
        << moves;
    QTest::newRow("batch on a full disk")
        << QStringList{"--batch", "mapa.txt", "tahy.txt"} << QStringList() << "full" << 1
        << QString() << "trasa: standardní výstup: No space left on device\n"
        << moves;
    // The map has to be read before the move file is replaced; a missing map then costs the user
    // neither the old moves nor a misleading line on standard output.
    QTest::newRow("batch, map missing")
        << QStringList{"--batch", "nic.txt", "tahy.txt"} << QStringList() << "pipe" << 1
        << QString() << "trasa: nic.txt: File not found.\n"
        << QByteArray("old");
    // The map's size is already printed when the move file fails, so standard output holds that
    // line alone, without the summary.
    QTest::newRow("batch, move folder missing")
        << QStringList{"--batch", "mapa.txt", "nic/tahy.txt"} << QStringList() << "pipe" << 1
        << dims << "trasa: nic/tahy.txt: Invalid filename.\n"
        << QByteArray("old");
    // "./mapa.txt" and "mapa.txt" are different texts for one file, so comparing the names as
    // typed would not catch it. The refusal must also come before the moves are written, as the
    // old contents show.
    QTest::newRow("batch, picture over the map")
        << QStringList{"--batch", "mapa.txt", "tahy.txt", "--picture", "./mapa.txt"}
        << QStringList() << "pipe" << 1 << dims
        << "trasa: ./mapa.txt: Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou.\n"
        << QByteArray("old");
    // The modes without windows make no Qt Gui application object, which would need a platform.
    const QStringList noPlatform{"QT_QPA_PLATFORM=nowhere"};
    QTest::newRow("version on a platform that does not exist")
        << QStringList{"--version"} << noPlatform << "pipe" << 0 << versionText() << QString()
        << QByteArray();
    QTest::newRow("batch on a platform that does not exist")
        << QStringList{"--batch", "mapa.txt", "tahy.txt", "--picture", "mapa.png"} << noPlatform
        << "pipe" << 0 << dims + QStringLiteral("Tahů: 3, cíl dosažen.\n") << QString() << moves;
    // chopped(1) drops the newline of the size line, giving "mapa.txt: Rozměr mapy : 4 x 1; Tahů:
    // 3, cíl dosažen." on a single line.
    QTest::newRow("many maps on a platform that does not exist")
        << QStringList{"--batch", "--out", ".", "--pictures", "mapa.txt"} << noPlatform << "pipe"
        << 0 << QStringLiteral("mapa.txt: ") + dims.chopped(1) + "; Tahů: 3, cíl dosažen.\n"
        << QString() << QByteArray();
    QTest::newRow("windows without a display") << QStringList{"mapa.txt"} << QStringList() << "pipe"
                                               << 1 << QString() << noDisplay << QByteArray("old");
    QTest::newRow("windows on X without a display")
        << QStringList{"-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << "pipe"
        << 1 << QString() << noDisplay << QByteArray("old");
    // Where only Qt can tell, it tries and fails, and the program says the same.
    QTest::newRow("windows on an X display that is not there")
        << QStringList{"-display", ":4999", "mapa.txt"} << QStringList() << "pipe" << 1 << QString()
        << noDisplay << QByteArray("old");
    // The same platform name that the modes without windows ignore above must stop the program
    // once it needs windows.
    QTest::newRow("windows on a platform that does not exist")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=nowhere"} << "pipe" << 1 << QString()
        << noDisplay << QByteArray("old");
}

// The built program, with its standard output on a pipe, on a full device or on a pipe whose reader
// has gone.
void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QByteArray, moves);

    // Each row gets its own folder, removed when the slot ends, so files written by one row are
    // not there for the next.
    QTemporaryDir dir;
    // Writes the bytes as given, without translating line ends. The file closes when the lambda
    // returns, so the contents are on disk before the program starts.
    const auto writeFile = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    // Four characters in a single line: this is where the "4 x 1" of the expected output comes
    // from.
    writeFile("mapa.txt", "S::C\r\n");
    writeFile("tahy.txt", "old");

    QProcess program;
    // The rest of the environment is kept, as the program may need it to start. Only the three
    // variables that decide about the display are removed, and the row then adds its own.
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        settings.remove(QString::fromLatin1(name));
    for (const QString& setting : environment)
        settings.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    program.setProcessEnvironment(settings);
    program.setWorkingDirectory(dir.path());
    if (output == QStringLiteral("full")) {
        // The device is made inside the temporary folder and disappears with it. An empty path
        // means it could not be made, and the row is then skipped instead of failing.
        const std::filesystem::path full =
            makeDevice(dir.path().toStdString(), "full", Device::Full);
        if (full.empty())
            SKIP_UNPRIVILEGED("no device nodes can be made here");
        program.setStandardOutputFile(QString::fromStdString(full.string()));
    }
    // The modifier runs in the child between fork and exec, after QProcess has set up the standard
    // descriptors, so this closes the pipe that was just put there. Code at that point should make
    // only async-signal-safe calls.
    if (output == QStringLiteral("shut")) {
        // As a shell's ">&-" leaves it.
        program.setChildProcessModifier([] { close(1); });
    }
    if (output == QStringLiteral("closed")) {
        program.setChildProcessModifier([] {
            // As a shell leaves it: the program has to ignore SIGPIPE itself.
            std::signal(SIGPIPE, SIG_DFL);
            int ends[2];
            // The reading end is closed before the program starts, so its first write already
            // fails with a broken pipe. If a step fails, the child ends with 99, a status that no
            // row expects.
            if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 1) != 1)
                _exit(99);
            // Descriptor 1 now holds the writing end, so the spare copy is not passed on to the
            // program.
            close(ends[1]);
        });
    }
    program.start(QStringLiteral(TRASA_PROGRAM), arguments);
    // Waits at most 30 seconds, so a program that hangs, for example in an open window, fails the
    // row. The result is also false when the program could not be started.
    QVERIFY(program.waitForFinished(30000));
    // Death by a signal is reported as CrashExit. A program killed by SIGPIPE fails here, before
    // its exit code is looked at.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    // For failures other than usage errors the expected text need only be contained in this,
    // because Qt may print lines of its own when a platform cannot be loaded.
    const QString shownErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), status);
    // QProcess sees only what reaches its own pipe, so the rows with a full, closed or missing
    // output expect nothing here.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
    // A usage error is its own line and the pointer to --help, nothing more.
    if (err.isEmpty() || status == 2)
        QCOMPARE(shownErr, err);
    else
        QVERIFY2(shownErr.contains(err), qPrintable(shownErr));
    // Empty expected moves stand for an untouched file, so rows with QByteArray() and rows with
    // "old" ask for the same thing.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("tahy.txt"))), moves.isEmpty() ? "old" : moves);
    // The many-maps rows' move file holds the moves alone, whatever went to standard output.
    if (QFile::exists(dir.filePath(QStringLiteral("mapa-tahy.txt"))))
        QCOMPARE(readFile(dir.filePath(QStringLiteral("mapa-tahy.txt"))),
                 QByteArray("1,0\r\n0,0\r\n0,0\r\n"));
}

// Runs the tests without an application object. QProcess still works, because waitForFinished
// blocks by itself and needs no running event loop. The moc file is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
