// The program ended by a signal or stopped by a limit while it writes, and what such ends of
// earlier programs left in the output's folder.

#include "os_file.h"
#include "temp_files.h"
#include "test_maps.h"
#include "text_file.h"

#include <QByteArrayList>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

void writeTo(const std::filesystem::path& file, const QByteArray& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
}

bool isTemporaryFile(const std::filesystem::path& name) {
    const std::string text = name.filename().string();
    return text.starts_with(".trasa-") && text.ends_with(".tmp");
}

// The names in the folder and the folders below it, relative to it, sorted.
QStringList namesUnder(const std::filesystem::path& folder) {
    QStringList names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names << QString::fromStdString(entry.path().lexically_relative(folder).generic_string());
    names.sort();
    return names;
}

QStringList temporaryFilesUnder(const std::filesystem::path& folder) {
    QStringList names = namesUnder(folder);
    names.removeIf([](const QString& name) { return !isTemporaryFile(name.toStdString()); });
    return names;
}

#ifdef Q_OS_LINUX

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The program in `folder`, without a display, its output in logs of the folder, without core
// dumps; a file size limit of `fileLimit` bytes where that is not 0. It gets the signals as a
// program started from a terminal does, whatever this test was started with, but `ignored`.
void start(QProcess& program, const std::filesystem::path& folder, const QStringList& arguments,
           rlim_t fileLimit = 0, int ignored = 0) {
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.setStandardOutputFile(QString::fromStdString((folder / "out.log").string()));
    program.setStandardErrorFile(QString::fromStdString((folder / "err.log").string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([fileLimit, ignored] {
        for (const int number : kEndingSignals)
            ::signal(number, number == ignored ? SIG_IGN : SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (fileLimit > 0) {
            const rlimit files{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &files);
        }
    });
    program.start(QStringLiteral(TRASA_PROGRAM), arguments);
}

// A child process, killed and waited for if the test ends before it does.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // How it ended, as waitpid tells it.
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        return status;
    }

private:
    pid_t pid_;
};

// Watches a folder for the temporary files made in it.
class Creations {
public:
    explicit Creations(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    Creations(const Creations&) = delete;
    Creations& operator=(const Creations&) = delete;
    ~Creations() { ::close(fd_); }

    // Waits until `count` temporary files in all have been made; false when that takes longer
    // than the bound.
    bool waitFor(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen_ < count && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && isTemporaryFile(event->name))
                    ++seen_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen_ >= count;
    }

private:
    int fd_;
    int seen_ = 0;
};

// A run's arguments and where it writes, its maps laid out in its folder: the largest map alone,
// or many serpentines of different lengths, with pictures.
struct Layout {
    QStringList arguments;
    std::filesystem::path outputs; // the folder the run writes into
    int creationsBeforeSignal = 1;
};

Layout layOut(bool manyMaps, const std::filesystem::path& folder) {
    if (!manyMaps) {
        // The largest map: 259 rows, the route through all of them.
        writeTo(folder / "m.txt", serpentine(130));
        writeTo(folder / "o.txt", "old");
        return {{"--batch", "m.txt", "o.txt", "--picture", "p.png"}, folder, 1};
    }
    QStringList arguments{"--batch", "--out", "out", "--pictures", "-j", "4"};
    for (int i = 0; i < 40; ++i) {
        const std::string name = "m" + std::to_string(i) + ".txt";
        writeTo(folder / name, serpentine(20 + i));
        arguments << QString::fromStdString(name);
    }
    std::filesystem::create_directory(folder / "out");
    // Past the first maps, so that several workers are writing.
    return {arguments, folder / "out", 12};
}

#endif

} // namespace

class TestInterrupted : public QObject {
    Q_OBJECT

private slots:
    void writerEndedBySignal_data();
    void writerEndedBySignal();
    void programEndedBySignal_data();
    void programEndedBySignal();
    void ignoredSignalStaysIgnored();
    void fileSizeLimit();
    void staleTemporaryFilesRemoved_data();
    void staleTemporaryFilesRemoved();
};

void TestInterrupted::writerEndedBySignal_data() {
    QTest::addColumn<int>("signal");
#ifdef Q_OS_LINUX
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGQUIT") << SIGQUIT;
#endif
}

// A move file being written, in a process that asked for it as the program does in every mode:
// the signal ends the process as the signal does, and the temporary file is gone.
void TestInterrupted::writerEndedBySignal() {
#ifdef Q_OS_LINUX
    QFETCH(int, signal);
    TempFiles files;
    const auto folder = files.path("");
    writeTo(folder / "a.txt", "old");
    int channel[2];
    QCOMPARE(::pipe2(channel, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int number : kEndingSignals)
            ::signal(number, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        trasa::removeTemporaryFilesOnSignals();
        try {
            trasa::TextWriter writer(folder / "a.txt");
            for (int line = 0;; ++line) {
                writer.writeLine("1,0");
                // Buffers' worth have gone into the temporary file.
                if (line == 100'000)
                    (void)!::write(channel[1], "w", 1);
                if (line > 100'000)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    Child child(pid);
    ::close(channel[1]);
    char written = 0;
    QCOMPARE(::read(channel[0], &written, 1), ssize_t(1));
    ::close(channel[0]);
    QCOMPARE(temporaryFilesUnder(folder).size(), 1);
    QCOMPARE(::kill(child.pid(), signal), 0);
    const int status = child.wait();
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QCOMPARE(namesUnder(folder), QStringList{"a.txt"});
    QCOMPARE(readBytes(folder / "a.txt"), QByteArray("old"));
#else
    QSKIP("needs fork and the signals of Linux");
#endif
}

void TestInterrupted::programEndedBySignal_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("manyMaps");
#ifdef Q_OS_LINUX
    for (const bool many : {false, true}) {
        for (const auto& [name, number] : {std::pair{"SIGINT", SIGINT},
                                           {"SIGTERM", SIGTERM},
                                           {"SIGHUP", SIGHUP},
                                           {"SIGQUIT", SIGQUIT}}) {
            QTest::newRow(qPrintable(QString::fromLatin1(name) +
                                     (many ? QStringLiteral(", many maps with pictures")
                                           : QStringLiteral(", the largest map"))))
                << number << many;
        }
    }
#endif
}

// The signal comes while the program writes: no temporary file is left, and the program ends as
// the signal ends it, which a shell shows as 128 + its number. What it had written stays whole:
// each output is the old file or the whole new one.
void TestInterrupted::programEndedBySignal() {
#ifdef Q_OS_LINUX
    QFETCH(int, signal);
    QFETCH(bool, manyMaps);
    TempFiles wholeFiles;
    const auto whole = wholeFiles.path("");
    const Layout wholeRun = layOut(manyMaps, whole);
    {
        QProcess program;
        start(program, whole, wholeRun.arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 3); // serpentines have no goal
    }

    // The program may be done before the signal comes; then it is tried again.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        TempFiles files;
        const auto folder = files.path("");
        const Layout run = layOut(manyMaps, folder);
        Creations creations(run.outputs);
        QProcess program;
        start(program, folder, run.arguments);
        QVERIFY(program.waitForStarted());
        const bool writing = creations.waitFor(run.creationsBeforeSignal);
        QVERIFY(writing);
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(temporaryFilesUnder(folder), QStringList());
        for (const auto& entry : std::filesystem::directory_iterator(run.outputs)) {
            const auto name = entry.path().filename();
            if (name == "out.log" || name == "err.log" || !entry.is_regular_file())
                continue;
            const QByteArray bytes = readBytes(entry.path());
            QVERIFY2(bytes == readBytes(wholeRun.outputs / name) ||
                         (name == "o.txt" && bytes == "old"),
                     name.c_str());
        }
        if (program.exitStatus() == QProcess::NormalExit && attempt < kAttempts)
            continue;
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), signal);
        break;
    }
#else
    QSKIP("needs the signals and inotify of Linux");
#endif
}

// A program started to ignore SIGHUP (as nohup starts it) goes on writing and finishes.
void TestInterrupted::ignoredSignalStaysIgnored() {
#ifdef Q_OS_LINUX
    TempFiles files;
    const auto folder = files.path("");
    const Layout run = layOut(true, folder);
    Creations creations(run.outputs);
    QProcess program;
    start(program, folder, run.arguments, 0, SIGHUP);
    QVERIFY(program.waitForStarted());
    QVERIFY(creations.waitFor(run.creationsBeforeSignal));
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGHUP), 0);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 3); // serpentines have no goal
    QCOMPARE(int(std::distance(std::filesystem::directory_iterator(run.outputs),
                               std::filesystem::directory_iterator())),
             80);
    QCOMPARE(temporaryFilesUnder(folder), QStringList());
#else
    QSKIP("needs the signals and inotify of Linux");
#endif
}

// Past the file size limit the writing fails with its error code; the program does not die of
// SIGXFSZ, and the old file stays.
void TestInterrupted::fileSizeLimit() {
#ifdef Q_OS_LINUX
    TempFiles files;
    const auto folder = files.path("");
    writeTo(folder / "m.txt", serpentine(130));
    writeTo(folder / "o.txt", "old");
    QProcess program;
    start(program, folder, {"--batch", "m.txt", "o.txt"}, 64 * 1024);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(readBytes(folder / "err.log"), QByteArray("trasa: o.txt: I/O error 223.\n"));
    QCOMPARE(readBytes(folder / "o.txt"), QByteArray("old"));
    QCOMPARE(temporaryFilesUnder(folder), QStringList());
#else
    QSKIP("needs the limits of Linux");
#endif
}

void TestInterrupted::staleTemporaryFilesRemoved_data() {
    QTest::addColumn<QStringList>("arguments"); // in a folder with m.txt and out/
    QTest::addColumn<QString>("folder");        // where the temporary files lie
    QTest::addColumn<bool>("swept");

    QTest::newRow("one map") << QStringList{"--batch", "m.txt", "out/m-tahy.txt"} << "out" << true;
    QTest::newRow("one map, the picture's folder")
        << QStringList{"--batch", "m.txt", "m-tahy.txt", "--picture", "out/m.png"} << "out" << true;
    QTest::newRow("many maps") << QStringList{"--batch", "--out", "out", "m.txt"} << "out" << true;
    QTest::newRow("the folder a link leads to")
        << QStringList{"--batch", "m.txt", "m-tahy.txt", "--picture", "link.png"} << "elsewhere"
        << true;
    QTest::newRow("no picture: not the folder the program runs in")
        << QStringList{"--batch", "m.txt", "out/m-tahy.txt"} << "." << false;
}

// A killed program's temporary files, older than a day, are removed from the folder written to;
// fresh ones, which another program may be writing, and names that are not the program's stay.
void TestInterrupted::staleTemporaryFilesRemoved() {
#ifdef Q_OS_LINUX
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(bool, swept);
    TempFiles files;
    const auto root = files.path("");
    writeTo(root / "m.txt", "S::C\r\n");
    std::filesystem::create_directory(root / "out");
    std::filesystem::create_directory(root / "elsewhere");
    std::filesystem::create_symlink("elsewhere/p.png", root / "link.png");
    const auto here = (root / folder.toStdString()).lexically_normal();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    const auto made = [&](const char* name, bool stale) {
        writeTo(here / name, "part");
        if (stale)
            std::filesystem::last_write_time(here / name, old);
    };
    made(".trasa-1a2b3c4d5e6f7089.tmp", true);
    made(".trasa-0.tmp", true);
    made(".trasa-fresh00.tmp", false); // not hex: stays whatever its age
    made(".trasa-abc.tmp", false);
    made(".trasa-x1.tmp", true);
    made(".trasa-1234.tmp.keep", true);
    made("trasa-5678.tmp", true);
    std::filesystem::create_directory(here / ".trasa-99.tmp");
    std::filesystem::last_write_time(here / ".trasa-99.tmp", old);
    // A link of that name, old itself, to an old file of the user's: neither is removed.
    writeTo(root / "mine.txt", "mine");
    std::filesystem::last_write_time(root / "mine.txt", old);
    std::filesystem::create_symlink(root / "mine.txt", here / ".trasa-98.tmp");
    const timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, (here / ".trasa-98.tmp").c_str(), times, AT_SYMLINK_NOFOLLOW),
             0);

    QProcess program;
    start(program, root, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QStringList left;
    for (const auto& entry : std::filesystem::directory_iterator(here)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || name.starts_with("trasa"))
            left << QString::fromStdString(name);
    }
    left.sort();
    QStringList kept{".trasa-1234.tmp.keep", ".trasa-98.tmp", ".trasa-99.tmp", ".trasa-abc.tmp",
                     ".trasa-fresh00.tmp",   ".trasa-x1.tmp", "trasa-5678.tmp"};
    if (!swept)
        kept << ".trasa-0.tmp"
             << ".trasa-1a2b3c4d5e6f7089.tmp";
    kept.sort();
    QCOMPARE(left, kept);
    QCOMPARE(readBytes(root / "mine.txt"), QByteArray("mine"));
#else
    QSKIP("needs the links and time stamps of Linux");
#endif
}

QTEST_APPLESS_MAIN(TestInterrupted)
#include "tst_interrupted.moc"
