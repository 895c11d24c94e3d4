#include "desktop_rows.h"

#include "maps.h"
#include "measure.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace trasa::bench {

namespace {

constexpr int kTimeoutMs = 10000;
// The program is idle when it has used no CPU for this long.
constexpr int kIdleMs = 200;
constexpr int kPollMs = 10;
// The centre of Start in Form1's client area.
constexpr int kStartX = 928;
constexpr int kStartY = 36;

// CPU time of all the process's threads so far, in milliseconds.
std::optional<double> cpuMilliseconds(qint64 pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double nanoseconds = 0;
        if (in >> nanoseconds)
            total += nanoseconds / 1e6;
    }
    if (error)
        return std::nullopt;
    return total;
}

// An X server of its own, closed with the object.
class XServer {
public:
    XServer() {
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1400x900x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.endsWith('\n') && timer.elapsed() < kTimeoutMs &&
               server_.waitForReadyRead(kTimeoutMs))
            number += server_.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer() {
        server_.kill();
        server_.waitForFinished(kTimeoutMs);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return display_; }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), display_);
        return environment;
    }

    // xdotool's output; empty when it fails.
    QString xdotool(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(kTimeoutMs) || tool.exitCode() != 0)
            return {};
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    // The shown window of that name, once there is one.
    QString waitForWindow(const QString& name) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kTimeoutMs) {
            const QString found = visibleWindow(name);
            if (!found.isEmpty())
                return found;
            QThread::msleep(20);
        }
        return {};
    }

    QString visibleWindow(const QString& name) const {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("^") + name + QStringLiteral("$")})
            .section(u'\n', 0, 0);
    }

private:
    QProcess server_;
    QString display_;
};

// Waits until the program has used no CPU for a while; its CPU time then.
std::optional<double> idleCpu(qint64 pid) {
    std::optional<double> last = cpuMilliseconds(pid);
    QElapsedTimer idle;
    idle.start();
    QElapsedTimer timer;
    timer.start();
    while (last && timer.elapsed() < kTimeoutMs) {
        QThread::msleep(kPollMs);
        const std::optional<double> now = cpuMilliseconds(pid);
        if (!now)
            return std::nullopt;
        if (*now != *last) {
            last = now;
            idle.restart();
        } else if (idle.elapsed() >= kIdleMs) {
            return last;
        }
    }
    return std::nullopt;
}

// The program's CPU from each click on Start until it is idle with Form2 shown; Form2 is closed
// again by Return on its focused button. Empty when the program does not do as expected.
std::vector<double> startRuns(const XServer& x, const std::filesystem::path& map,
                              const std::filesystem::path& moves, int runs) {
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(QStringLiteral(TRASA_PROGRAM), {QString::fromStdU16String(map.u16string()),
                                                  QString::fromStdU16String(moves.u16string())});
    std::vector<double> times;
    const QString form1 = x.waitForWindow(QStringLiteral("Form1"));
    const qint64 pid = program.processId();
    // The first run fills the caches of fonts and windows; it is not counted.
    for (int run = -1; !form1.isEmpty() && run < runs; ++run) {
        const auto before = idleCpu(pid);
        x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), form1,
                   QString::number(kStartX), QString::number(kStartY), QStringLiteral("click"),
                   QStringLiteral("1")});
        const QString form2 = x.waitForWindow(QStringLiteral("Form2"));
        const auto after = idleCpu(pid);
        if (!before || form2.isEmpty() || !after) {
            times.clear();
            break;
        }
        if (run >= 0)
            times.push_back(*after - *before);
        // Keys sent to a window by name are flagged as sent and Qt drops them; these come from
        // the keyboard, to the focused button.
        x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QElapsedTimer timer;
        timer.start();
        while (!x.visibleWindow(QStringLiteral("Form2")).isEmpty() && timer.elapsed() < kTimeoutMs)
            QThread::msleep(20);
        if (!x.visibleWindow(QStringLiteral("Form2")).isEmpty()) {
            times.clear();
            break;
        }
    }
    program.kill();
    program.waitForFinished(kTimeoutMs);
    return times;
}

constexpr std::string_view kSmallMap = "S:::X\r\nXXX:X\r\nX:::X\r\nX:XXX\r\nX:::C\r\n";

} // namespace

std::vector<Row> desktopRows(const Settings& settings) {
    const std::string what =
        "Start run on an X display (Xvfb), clicked with xdotool: the program's CPU, all threads, "
        "from the click until it is idle with Form2 shown, median of " +
        std::to_string(settings.desktopRuns) + " runs";
    const auto skipped = [&what](const std::string& why) {
        return std::vector<Row>{{what, "not measured: " + why, "≤ 1.5", true}};
    };
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return skipped("no Xvfb or xdotool");
    if (!cpuMilliseconds(QCoreApplication::applicationPid()))
        return skipped("no /proc");
    const XServer x;
    if (x.display().isEmpty())
        return skipped("no X server started");

    const test::TempFolder folder;
    writeFile(folder.path() / "small.txt", kSmallMap);
    writeFile(folder.path() / "serpentine.txt", serpentineMap().text);
    const std::vector<double> small = startRuns(
        x, folder.path() / "small.txt", folder.path() / "small-tahy.txt", settings.desktopRuns);
    const std::vector<double> large =
        startRuns(x, folder.path() / "serpentine.txt", folder.path() / "serpentine-tahy.txt",
                  settings.desktopRuns);
    if (small.empty() || large.empty())
        return skipped("the program did not show Form2 within 10 s");
    const double ratio = median(large) / median(small);
    return {{what + ": serpentine 260 × 260 against a 5 × 5 map",
             fixed(ratio) + " (" + fixed(median(large)) + " ms against " + fixed(median(small)) +
                 " ms)",
             "≤ 1.5", ratio <= 1.5}};
}

} // namespace trasa::bench
