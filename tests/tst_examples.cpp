#include "grid.h"
#include "run_recorder.h"
#include "temp_files.h"

#include <QDir>
#include <QTest>

namespace {
std::filesystem::path toPath(const QString& file) {
    return file.toStdU16String();
}
QDir examplesDir() {
    return QDir(qEnvironmentVariable("TRASA_EXAMPLES"));
}
} // namespace

// Each example map mapaNN.txt is traced on a fresh grid; its move file must equal mapaNN-tahy.txt.
class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void includesMapa01();
    void examples_data();
    void examples();
};

void TestExamples::includesMapa01() {
    QVERIFY2(examplesDir().exists("mapa01.txt"), qPrintable(examplesDir().path()));
}

void TestExamples::examples_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");

    const QDir dir = examplesDir();
    const QStringList maps = dir.entryList({"mapa??.txt"}, QDir::Files, QDir::Name);
    if (maps.isEmpty())
        QSKIP("no example maps");
    for (const QString& name : maps) {
        QTest::newRow(qPrintable(name))
            << dir.filePath(name) << dir.filePath(QFileInfo(name).baseName() + "-tahy.txt");
    }
}

void TestExamples::examples() {
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QVERIFY2(QFileInfo::exists(moves), qPrintable(moves));
    // Drawn on Windows: every line ends with CR LF.
    QByteArray content = readBytes(toPath(map));
    QVERIFY(!content.replace("\r\n", "").contains('\n'));
    TempFiles files;
    trasa::Grid grid;
    RunRecorder run;

    run.run(grid, toPath(map), files.path("a.txt"));

    QCOMPARE(readBytes(files.path("a.txt")), readBytes(toPath(moves)));
}

QTEST_APPLESS_MAIN(TestExamples)
#include "tst_examples.moc"
