/*
 * Traces the example maps found in the folder that the environment variable TRASA_EXAMPLES names
 * and compares the results with stored ones. The data function makes one row per map; the test
 * traces that map into a scratch folder, then compares the move file byte for byte and the report
 * as text.
 */
#include "grid.h"
#include "route_report.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QDir>
#include <QHash>
#include <QTest>

namespace {
std::filesystem::path toPath(const QString& file) {
    return file.toStdU16String();
}
QDir examplesDir() {
    return QDir(qEnvironmentVariable("TRASA_EXAMPLES"));
}
} // namespace

// What each example's route does.
const QHash<QString, QString> kReports{
    {"mapa01.txt", "Tahů: 48, cíl dosažen. Neprojeté buňky trasy: 15."},
    {"mapa02.txt", "Tahů: 90, cíl dosažen. Neprojeté buňky trasy: 6."},
    {"mapa03.txt",
     "Tahů: 21, cíl nedosažen: trasa končí na řádku 6, ve sloupci 15. Neprojeté buňky "
     "trasy: 1."},
    {"mapa04.txt", "Tahů: 1994, cíl dosažen. Neprojeté buňky trasy: 24."},
};

// Each example map mapaNN.txt is traced on a fresh grid; its move file must equal mapaNN-tahy.txt,
// and its route report the one above.
class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void includesMapa01();
    void examples_data();
    void examples();
};

// With no maps the data function below only skips, which is not a failure. This check fails when
// the folder is wrong or empty.
void TestExamples::includesMapa01() {
    QVERIFY2(examplesDir().exists("mapa01.txt"), qPrintable(examplesDir().path()));
}

void TestExamples::examples_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("report");

    const QDir dir = examplesDir();
    // The question marks stand for exactly two characters, so mapa01-tahy.txt is not taken for a
    // map.
    const QStringList maps = dir.entryList({"mapa??.txt"}, QDir::Files, QDir::Name);
    if (maps.isEmpty())
        QSKIP("no example maps");
    for (const QString& name : maps) {
        // A map without an entry in kReports gets the fallback text as its expected report, so a
        // new map needs an entry there.
        QTest::newRow(qPrintable(name))
            << dir.filePath(name) << dir.filePath(QFileInfo(name).baseName() + "-tahy.txt")
            << kReports.value(name, "(no report listed for this example)");
    }
}

void TestExamples::examples() {
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QFETCH(QString, report);
    QVERIFY2(QFileInfo::exists(moves), qPrintable(moves));
    // Drawn on Windows: every line ends with CR LF.
    QByteArray content = readBytes(toPath(map));
    // replace() changes content itself; a line feed still left had no carriage return before it.
    QVERIFY(!content.replace("\r\n", "").contains('\n'));
    TempFiles files;
    trasa::Grid grid;
    RunRecorder run;

    const trasa::RunResult result = run.run(grid, toPath(map), files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")), readBytes(toPath(moves)));
    QCOMPARE(QString::fromStdString(trasa::routeReport(result)), report);
}

QTEST_APPLESS_MAIN(TestExamples)
#include "tst_examples.moc"
