#include "command_line.h"

#include <QTest>

using trasa::CommandLine;
using trasa::parseCommandLine;

using Action = CommandLine::Action;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
};

void TestCommandLine::parses_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("picture");

    const auto row = [](const char* name, const QStringList& arguments, Action action,
                        const QString& map = {}, const QString& moves = {},
                        const QString& picture = {}) {
        QTest::newRow(name) << arguments << int(action) << map << moves << picture;
    };
    row("nothing", {}, Action::Windows);
    row("map", {"m.txt"}, Action::Windows, "m.txt");
    row("map and moves", {"m.txt", "tahy"}, Action::Windows, "m.txt", "tahy");
    row("three files", {"a", "b", "c"}, Action::UsageError);
    row("picture without batch", {"m.txt", "--picture", "p.png"}, Action::UsageError);

    row("batch", {"--batch", "m.txt", "tahy"}, Action::Batch, "m.txt", "tahy");
    row("batch with picture", {"--batch", "m.txt", "t.txt", "--picture", "p.png"}, Action::Batch,
        "m.txt", "t.txt", "p.png");
    row("options first", {"--picture=p.png", "--batch", "m.txt", "t.txt"}, Action::Batch, "m.txt",
        "t.txt", "p.png");
    row("a file named like an option", {"--batch", "--", "-m.txt", "t.txt"}, Action::Batch,
        "-m.txt", "t.txt");
    row("batch without files", {"--batch"}, Action::UsageError);
    row("batch with one file", {"--batch", "m.txt"}, Action::UsageError);
    row("batch with three files", {"--batch", "m.txt", "t.txt", "x"}, Action::UsageError);
    row("picture without its name", {"--batch", "m.txt", "t.txt", "--picture"}, Action::UsageError);
    row("empty picture name", {"--batch", "m.txt", "t.txt", "--picture", ""}, Action::UsageError);
    row("empty map name", {"--batch", "", "t.txt"}, Action::UsageError);
    row("empty name in the windows", {""}, Action::UsageError);
    row("unknown option", {"--fast", "m.txt"}, Action::UsageError);
    row("unknown short option", {"-x"}, Action::UsageError);

    row("help", {"--help"}, Action::Help);
    row("short help", {"-h"}, Action::Help);
    row("help beside files", {"--batch", "m.txt", "--help"}, Action::Help);
    row("version", {"--version"}, Action::Version);
}

void TestCommandLine::parses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QFETCH(QString, picture);

    const CommandLine line = parseCommandLine(QStringList{QStringLiteral("trasa")} + arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.map, map);
    QCOMPARE(line.moves, moves);
    QCOMPARE(line.picture, picture);
    QCOMPARE(line.error.isEmpty(), line.action != Action::UsageError);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
