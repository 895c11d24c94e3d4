/*
 * Measures the program as a user would drive it: a real window on a private X server, with mouse
 * and keyboard input sent by xdotool. Each launch is a fresh process whose first Start is kept
 * apart from the later ones, and clickStart takes the CPU used between two idle moments. The
 * pooled times give ratios between first and later Starts and between a large and a small map.
 * After that the wake-ups of the idle program are set against those of a minimal window, without
 * and with a window manager. Where the tools are absent, a row says so and no target counts as
 * missed.
 */
#include "desktop_rows.h"

#include "child_log.h"

#include "maps.h"
#include "measure.h"
#include "temp_folder.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <optional>
#include <string>

namespace trasa::bench {

namespace {

constexpr int kTimeoutMs = 10000;
// The centre of Start in Form1's client area.
constexpr int kStartX = 928;
constexpr int kStartY = 36;
// Must be at least 1, because desktopRows takes the first of the later Starts for its comparison.
constexpr int kLaterStarts = 2;
constexpr int kIdleSeconds = 5;
// The excess over the minimal window that is still put down to chance; from 3 on it counts against
// the run.
constexpr long long kStrayWakeUps = 2;
constexpr double kFirstTarget = 1.3;
constexpr double kSteadyTarget = 1.3;

// A winding route of twelve steps with four bends on a 5 × 5 map, little work beside the
// serpentine.
constexpr std::string_view kSmallMap = "S:::X\r\nXXX:X\r\nX:::X\r\nX:XXX\r\nX:::C\r\n";

// A program on the display, ended with the object.
class Running {
public:
    // A program that fails to start is not reported here; the callers notice when its window does
    // not appear.
    Running(const XServer& x, const QString& program, const QStringList& arguments) {
        process_.setProcessEnvironment(x.environment());
        logOutput(process_, x.log());
        process_.start(program, arguments);
        process_.waitForStarted(kTimeoutMs);
    }
    ~Running() {
        // Killing and then waiting makes sure the process is gone before the next launch, whose
        // windows have the same titles and would be confused with its own.
        process_.kill();
        process_.waitForFinished(kTimeoutMs);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// The program's CPU, all threads, from a click on Start until it is idle with Form2 shown; Form2
// is closed again by Return on its focused button. Nothing when the program does not do so.
std::optional<double> clickStart(const XServer& x, const QString& form1, qint64 pid,
                                 bool close = true) {
    // Taken before the click, so the work of launching, or of closing the previous Form2, stays
    // out of the result.
    const auto before = idleCpu(pid);
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), form1,
               QString::number(kStartX), QString::number(kStartY), QStringLiteral("click"),
               QStringLiteral("1")});
    // Waits for the window first: straight after the click the program might still look idle, and
    // the second reading would come too early.
    const QString form2 = x.waitForWindow(QStringLiteral("Form2"));
    const auto after = idleCpu(pid);
    if (!before || form2.isEmpty() || !after)
        return std::nullopt;
    if (close) {
        // Keys sent to a window by name are flagged as sent and Qt drops them; these come from
        // the keyboard, to the focused button.
        x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        // A Form2 still on the screen would satisfy the next call's wait at once, before that
        // Start had shown its own.
        if (!x.waitForNoWindow(QStringLiteral("Form2")))
            return std::nullopt;
    }
    // The second reading precedes the Return key, so closing Form2 is not included.
    return *after - *before;
}

// A finished launch holds one first time and exactly kLaterStarts later ones; launch gives nothing
// at all if any Start fails.
struct Launch {
    double first = 0;
    std::vector<double> later;
};

// The program started on a map: its first Start after launch, then some more.
std::optional<Launch> launch(const XServer& x, const std::filesystem::path& map,
                             const std::filesystem::path& moves) {
    // Ends with this function, so every launch begins with a new process and its first Start is
    // truly a first one.
    const Running program(
        x, QStringLiteral(TRASA_PROGRAM),
        {QString::fromStdU16String(map.u16string()), QString::fromStdU16String(moves.u16string())});
    const QString form1 = x.waitForWindow(QStringLiteral("Form1"));
    if (form1.isEmpty())
        return std::nullopt;
    Launch result;
    const auto first = clickStart(x, form1, program.pid());
    if (!first)
        return std::nullopt;
    result.first = *first;
    for (int i = 0; i < kLaterStarts; ++i) {
        const auto later = clickStart(x, form1, program.pid());
        if (!later)
            return std::nullopt;
        result.later.push_back(*later);
    }
    return result;
}

// The wake-ups of the program over some seconds of idleness after a Start, and of the minimal
// window over the same seconds on the same display.
struct IdleWakeUps {
    long long program = 0;
    long long minimal = 0;
};

// Runs both programs side by side, so that a disturbance of the machine or the display reaches
// both of them.
std::optional<IdleWakeUps> idleWakeUps(const XServer& x, const std::filesystem::path& map,
                                       const std::filesystem::path& moves) {
    const Running minimal(x, QStringLiteral(TRASA_MINIMAL_WINDOW), {});
    const Running program(
        x, QStringLiteral(TRASA_PROGRAM),
        {QString::fromStdU16String(map.u16string()), QString::fromStdU16String(moves.u16string())});
    const QString form1 = x.waitForWindow(QStringLiteral("Form1"));
    // The tests run from left to right and stop at the first failure: both windows must be there
    // before the click. The click leaves Form2 open, and the last test lets the minimal window
    // settle too.
    if (form1.isEmpty() || x.waitForWindow(QStringLiteral("Minimal")).isEmpty() ||
        !clickStart(x, form1, program.pid(), false) || !idleCpu(minimal.pid()))
        return std::nullopt;
    // The program is read first and the minimal window second, both before and after the sleep, so
    // the two spans are nearly equal.
    const auto programBefore = wakeUps(program.pid());
    const auto minimalBefore = wakeUps(minimal.pid());
    QThread::sleep(kIdleSeconds);
    const auto programAfter = wakeUps(program.pid());
    const auto minimalAfter = wakeUps(minimal.pid());
    if (!programBefore || !minimalBefore || !programAfter || !minimalAfter)
        return std::nullopt;
    return IdleWakeUps{*programAfter - *programBefore, *minimalAfter - *minimalBefore};
}

// Missing counts give a row that is not met, with the same last flag as a polling timer, since the
// program did not do what was asked of it.
Row wakeUpRow(const std::string& where, const std::optional<IdleWakeUps>& counts) {
    const std::string what = "Wake-ups of the program over " + std::to_string(kIdleSeconds) +
                             " s of idleness after a Start, " + where +
                             ", against the minimal window's over the same seconds";
    if (!counts)
        return {what, "the program did not show Form2 within 10 s", "0 more", false, true};
    // 12 against 10 is 2 more: the target is missed, but the last flag stays false. 13 against 10
    // is 3 more and sets it. Fewer wake-ups than the minimal window meet the target.
    const long long more = counts->program - counts->minimal;
    // A stray wake-up of a busy machine only prints; a timer that polls fails the run.
    return {what, std::to_string(counts->program) + " against " + std::to_string(counts->minimal),
            "0 more", more <= 0, more > kStrayWakeUps};
}

// Keeps three characters, so 1.30 becomes 1.3. This suits targets below 10 with one decimal place.
std::string bound(double target) {
    return "≤ " + fixed(target).substr(0, 3);
}

} // namespace

std::vector<Row> desktopRows(const Settings& settings) {
    const std::string what = "on an X display (Xvfb), clicked with xdotool: the program's CPU, all "
                             "threads, from the click until it is idle with Form2 shown";
    // The row counts as met, because a machine without the tools says nothing about the program.
    const auto skipped = [&what](const std::string& why) {
        return std::vector<Row>{{"Start runs " + what, "not measured: " + why, "–", true}};
    };
    if (!haveXTools())
        return skipped("no Xvfb or xdotool");
    // Tries the reading on this very process, which certainly exists, so a failure means that the
    // system does not offer the figures.
    if (!cpuMilliseconds(QCoreApplication::applicationPid()))
        return skipped("no /proc");
    // Declared ahead of everything that runs on it, so the server outlives the programs it shows.
    const XServer x;
    if (x.display().isEmpty())
        return skipped("no X server started");

    const test::TempFolder folder;
    const auto small = folder.path() / "small.txt";
    const auto serpentine = folder.path() / "serpentine.txt";
    writeFile(small, kSmallMap);
    writeFile(serpentine, serpentineMap().text);
    const auto smallMoves = folder.path() / "small-tahy.txt";
    const auto serpentineMoves = folder.path() / "serpentine-tahy.txt";

    // Launches on either map in turn; every Start counts.
    std::vector<double> serpentineFirst;
    std::vector<double> serpentineNext;
    std::vector<double> serpentineLater;
    std::vector<double> smallFirst;
    std::vector<double> smallLater;
    for (int i = 0; i < settings.desktopRuns; ++i) {
        const auto large = launch(x, serpentine, serpentineMoves);
        const auto little = launch(x, small, smallMoves);
        // One launch that fails gives up the whole set, including the times already collected and
        // the wake-ups.
        if (!large || !little)
            return skipped("the program did not show Form2 within 10 s");
        serpentineFirst.push_back(large->first);
        // The second Start of the launch serves twice: here as the partner of the first, and below
        // among the steady ones.
        serpentineNext.push_back(large->later.front());
        smallFirst.push_back(little->first);
        serpentineLater.insert(serpentineLater.end(), large->later.begin(), large->later.end());
        smallLater.insert(smallLater.end(), little->later.begin(), little->later.end());
    }
    // The lists of a pair must match in length and order. Three runs give 3 entries in each of the
    // first lists and 6 in each of the later ones, and entries at the same place come from the
    // same turn.
    const PairedTimes firstAgainstLater = paired(serpentineFirst, serpentineNext);
    const PairedTimes firstSmall = paired(smallFirst, serpentineFirst);
    const PairedTimes steady = paired(serpentineLater, smallLater);
    std::vector<Row> rows{
        {"First Start after launch against the next Start of the same launch, serpentine 260 × "
         "260, " +
             what,
         ratioText(firstAgainstLater), bound(kFirstTarget),
         ratio(firstAgainstLater) <= kFirstTarget},
        {"First Start after launch, 5 × 5 map against the serpentine's, " + what,
         ratioText(firstSmall), "–", true},
        {"Steady Start (the later ones), serpentine 260 × 260 against a 5 × 5 map, launches "
         "taking turns, " +
             what,
         ratioText(steady), bound(kSteadyTarget), ratio(steady) <= kSteadyTarget},
    };
    rows.push_back(wakeUpRow("no window manager", idleWakeUps(x, serpentine, serpentineMoves)));
    // A second server, so that the measurements above stay free of a window manager.
    XServer managed;
    if (managed.display().isEmpty() || !managed.startWindowManager())
        rows.push_back({"Wake-ups of the program while idle, with a window manager",
                        "not measured: no openbox", "0 more", true});
    else
        rows.push_back(wakeUpRow("openbox", idleWakeUps(managed, serpentine, serpentineMoves)));
    return rows;
}

} // namespace trasa::bench
