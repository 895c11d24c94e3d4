// The built program under the system's limits (memory, threads, open files), run in a child
// shell that sets them: it ends with a message and a status, never with a signal, and leaves no
// temporary file behind.
#include "file_bytes.h"
#include "many_maps.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The sanitizer reserves terabytes of address space: a memory limit stops it from starting at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kPictureSize = 600;
const QByteArray kOld("old");

// A 25 x 25 map whose route reaches its goal and about which the checks have nothing to say.
QByteArray straightMap() {
    QByteArray map = "S" + QByteArray(23, ':') + "C\r\n";
    for (int row = 2; row <= 25; ++row)
        map += QByteArray(25, 'X') + "\r\n";
    return map;
}

struct Run {
    bool crashed = true; // ended by a signal, or never ended
    int status = -1;
    QString out;
    QString err;
};

// The program in `folder`, without a display, started by a shell that first runs `limit` (as
// "ulimit -v 70000"). `asNobody`: as a user without privileges, for whom the limit of processes
// holds (root is exempt from it).
Run runLimited(const QString& folder, const QString& limit, const QStringList& arguments,
               bool asNobody = false) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The leak check at the end stops the program's threads from a thread of its own.
    if (kSanitized && limit.contains(QStringLiteral("ulimit -u")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    QStringList shell{QStringLiteral("-c"), limit + QStringLiteral("; exec \"$0\" \"$@\""),
                      QStringLiteral(TRASA_PROGRAM)};
    shell += arguments;
    if (asNobody && geteuid() == 0) {
        program.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "bash"} +
                          shell);
    } else {
        program.start(QStringLiteral("bash"), shell);
    }
    Run run;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.crashed = false;
    run.status = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".trasa-*")}, QDir::AllEntries | QDir::Hidden);
}

// A picture the run may have left: the old bytes or a whole 600 x 600 PNG.
bool oldOrWhole(const QString& picture) {
    const QByteArray bytes = readFile(picture);
    return bytes == kOld ||
           QImage::fromData(bytes, "PNG").size() == QSize(kPictureSize, kPictureSize);
}

// The lines of standard error that are not "trasa: FILE: Nedostatek paměti.".
QStringList otherThanNoMemory(const QString& err) {
    static const QRegularExpression noMemory(
        QStringLiteral("^trasa: (.+: )?Nedostatek paměti\\.$"));
    QStringList other;
    for (const QString& line : err.split(u'\n', Qt::SkipEmptyParts)) {
        if (!noMemory.match(line).hasMatch())
            other << line;
    }
    return other;
}

} // namespace

class TestLimits : public QObject {
    Q_OBJECT

private slots:
    void noMemory_data();
    void noMemory();
    void fewThreadsOrFiles_data();
    void fewThreadsOrFiles();
    void workers_data();
    void workers();
};

void TestLimits::noMemory_data() {
    QTest::addColumn<int>("maps"); // 1: --batch mapa1.txt tahy.txt --picture obr.png
    QTest::addColumn<int>("from"); // the address space limits tried, in KiB above the least
    QTest::addColumn<int>("to");   // at which the one-map run with a picture succeeds
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("allReach"); // every run reaches all goals

    // Between the least that loads the program and the least that the picture needs.
    QTest::newRow("one map with a picture") << 1 << -4096 << 0 << 128 << false;
    // No thread's stack fits: the maps run one after another.
    QTest::newRow("many maps, room for no worker") << 12 << 1024 << 3072 << 1024 << true;
    // Some workers start, and the maps share what they leave.
    QTest::newRow("many maps, room for a few workers") << 12 << 4096 << 69632 << 8192 << false;
}

// Under every limit at which the program starts, the run either does all or ends with
// "Nedostatek paměti." for the maps it could not do, and status 1.
void TestLimits::noMemory() {
    QFETCH(int, maps);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, step);
    QFETCH(bool, allReach);
    if (kSanitized)
        QSKIP("the sanitizer needs more address space than any limit leaves");

    QTemporaryDir dir;
    const QByteArray map = straightMap();
    QStringList names;
    for (int i = 1; i <= maps; ++i) {
        names << QStringLiteral("mapa%1.txt").arg(i);
        writeFile(dir.filePath(names.last()), map);
    }
    const QStringList oneMap{"--batch", "mapa1.txt", "tahy.txt", "--picture", "obr.png"};
    const QStringList arguments =
        maps == 1 ? oneMap : QStringList{"--batch", "--out", "out", "--pictures"} + names;
    QDir(dir.path()).mkdir(QStringLiteral("out"));

    // The least limits at which the program starts (its libraries load, their own start-up
    // finds memory) and at which the one-map run succeeds.
    const auto least = [&dir](const QStringList& command) {
        int low = 16 * 1024;
        int high = 4 * 1024 * 1024;
        while (high - low > 32) {
            const int middle = (low + high) / 2;
            const Run run =
                runLimited(dir.path(), QStringLiteral("ulimit -v %1").arg(middle), command);
            (run.status == 0 ? high : low) = middle;
        }
        return high;
    };
    const int starts = least({"--version"});
    const int succeeds = least(oneMap);
    QVERIFY(succeeds > starts);

    int noMemoryRuns = 0;
    // Below a little over `starts`, the program may end in its libraries' start-up.
    for (int limit = std::max(starts + 128, succeeds + from); limit <= succeeds + to;
         limit += step) {
        // Thread stacks of the usual size, which a few MiB do not hold.
        const QString row = QStringLiteral("ulimit -s 8192; ulimit -v %1").arg(limit);
        writeFile(dir.filePath(QStringLiteral("tahy.txt")), kOld);
        writeFile(dir.filePath(QStringLiteral("obr.png")), kOld);
        for (const QString& file : QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files))
            QFile::remove(dir.filePath("out/" + file));

        const Run run = runLimited(dir.path(), row, arguments);
        QVERIFY2(!run.crashed, qPrintable(row));
        QVERIFY2(temporaryFiles(dir.path()).isEmpty(), qPrintable(row));
        QVERIFY2(temporaryFiles(dir.filePath(QStringLiteral("out"))).isEmpty(), qPrintable(row));
        QVERIFY2(oldOrWhole(dir.filePath(QStringLiteral("obr.png"))), qPrintable(row));
        QVERIFY2(otherThanNoMemory(run.err).isEmpty(), qPrintable(row + u'\n' + run.err));
        QCOMPARE(run.status, run.err.isEmpty() ? 0 : 1);
        noMemoryRuns += run.err.isEmpty() ? 0 : 1;
        if (allReach)
            QVERIFY2(run.err.isEmpty(), qPrintable(row + u'\n' + run.err));
        // Every map is accounted for: its report line, or the map's dimensions and the failure.
        for (const QString& name : maps == 1 ? QStringList() : names) {
            const QString outputs = "out/" + name.chopped(4);
            QVERIFY2(oldOrWhole(dir.filePath(outputs + ".png")) ||
                         !QFile::exists(dir.filePath(outputs + ".png")),
                     qPrintable(row));
            QVERIFY2(run.out.contains(name + QStringLiteral(": Rozměr mapy")) ||
                         run.err.contains(u' ' + name + u':'),
                     qPrintable(row + u'\n' + run.out + run.err));
        }
    }
    // The run that used to write through a null bitmap.
    if (maps == 1)
        QVERIFY(noMemoryRuns > 0);
}

void TestLimits::fewThreadsOrFiles_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("maps");
    QTest::addColumn<QStringList>("jobs"); // the -j option, if any

    QTest::newRow("no thread may start") << "ulimit -u 1" << true << 12 << QStringList();
    QTest::newRow("no thread may start, -j 4")
        << "ulimit -u 1" << true << 12 << QStringList{"-j", "4"};
    QTest::newRow("8 open files") << "ulimit -n 8" << false << 30 << QStringList();
    QTest::newRow("8 open files, -j 40") << "ulimit -n 8" << false << 30 << QStringList{"-j", "40"};
    QTest::newRow("-j far beyond the maps") << "true" << false << 5 << QStringList{"-j", "100000"};
}

// The maps run on fewer workers, or on none but the program's own thread, and all of them
// succeed.
void TestLimits::fewThreadsOrFiles() {
    QFETCH(QString, limit);
    QFETCH(bool, asNobody);
    QFETCH(int, maps);
    QFETCH(QStringList, jobs);
    if (asNobody && geteuid() == 0 && QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("no setpriv to drop root's exemption from the limit");

    QTemporaryDir dir;
    const QString folder = dir.path();
    QDir().mkpath(folder + QStringLiteral("/out"));
    // Where the program runs as another user, that user reads the maps and writes the outputs.
    for (const QString& writable : {folder, folder + QStringLiteral("/out")})
        QFile::setPermissions(writable, QFile::Permissions(0x7777));
    const QByteArray map = straightMap();
    QStringList names;
    QString expected;
    for (int i = 1; i <= maps; ++i) {
        names << QStringLiteral("mapa%1.txt").arg(i);
        writeFile(folder + u'/' + names.last(), map);
        expected +=
            names.last() + QStringLiteral(": Rozměr mapy : 25 x 25; Tahů: 24, cíl dosažen.\n");
    }

    const Run run =
        runLimited(folder, limit,
                   QStringList{"--batch", "--out", "out", "--pictures"} + jobs + names, asNobody);
    QVERIFY(!run.crashed);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(QDir(folder + QStringLiteral("/out")).entryList(QDir::Files).size(), 2 * maps);
    QCOMPARE(QImage(folder + QStringLiteral("/out/mapa1.png")).size(),
             QSize(kPictureSize, kPictureSize));
    QVERIFY(temporaryFiles(folder + QStringLiteral("/out")).isEmpty());
}

void TestLimits::workers_data() {
    QTest::addColumn<int>("maps");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("openFiles"); // the limit while it counts
    QTest::addColumn<int>("workers");

    QTest::newRow("as asked") << 10 << 3 << 1024 << 3;
    QTest::newRow("no more than maps") << 2 << 8 << 1024 << 2;
    QTest::newRow("no more than the maximum") << 10000 << 100000 << 1024 << trasa::kMaxJobs;
    QTest::newRow("a worker per core")
        << 10000 << 0 << 1024 << std::min(QThread::idealThreadCount(), trasa::kMaxJobs);
    QTest::newRow("room for 2 workers' files") << 100 << 40 << 20 << 2;
    QTest::newRow("8 open files: one worker") << 100 << 40 << 8 << 1;
}

void TestLimits::workers() {
    QFETCH(int, maps);
    QFETCH(int, jobs);
    QFETCH(int, openFiles);
    QFETCH(int, workers);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit limit = old;
    limit.rlim_cur = static_cast<rlim_t>(openFiles);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    trasa::ManyMaps job;
    job.maps.assign(static_cast<std::size_t>(maps), "mapa.txt");
    job.jobs = jobs;
    const int counted = trasa::manyMapsWorkers(job);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &old), 0);
    QCOMPARE(counted, workers);
}

QTEST_APPLESS_MAIN(TestLimits)

#include "tst_limits.moc"
