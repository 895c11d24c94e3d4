/*
 * Runs a private X server, optionally with a window manager, and measures programs started on it.
 * XServer starts Xvfb, learns its display number and hands it to other programs through
 * environment(); windows are found by polling xdotool. millisecondsToMapped instead listens on an
 * X connection of its own, so its result does not depend on a polling interval. The functions
 * taking a pid read the per-thread counters under /proc and need no display. Waits are bounded,
 * and failure comes back as false, an empty string or an empty optional.
 */
#include "x_display.h"

#include "child_log.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef TRASA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace trasa::bench {

namespace {

// Bounds each wait by itself, so a method with several waits in a row can take longer than this in
// all.
constexpr int kTimeoutMs = 10000;
constexpr int kPollMs = 20;
// The program is idle when it has used no CPU for this long.
constexpr int kIdleMs = 200;
constexpr int kIdlePollMs = 10;

#ifdef TRASA_HAVE_XCB

// A client of the display that hears of every window mapped on the root window.
class MapListener {
public:
    // Connects and asks for the root's substructure events. The checked request waits for the
    // server's answer, so the selection is in force before the constructor returns and a program
    // started afterwards cannot map a window unheard.
    explicit MapListener(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0)
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(connection_, screen->root,
                                                                        XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_request_check(connection_, cookie));
        ready_ = true;
    }
    // xcb_connect returns an object even when connecting fails, so it is released here whether or
    // not the listener became ready.
    ~MapListener() { xcb_disconnect(connection_); }
    MapListener(const MapListener&) = delete;
    MapListener& operator=(const MapListener&) = delete;

    bool ready() const { return ready_; }

    // Waits for the next window mapped; false when none is within `timeoutMs`.
    bool waitForMap(int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        QSocketNotifier notifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        while (!timer.hasExpired(timeoutMs)) {
            // Empties the queue before sleeping: events that xcb has already read from the socket
            // would not trigger the notifier again.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // The mask drops the top bit, which marks events sent by another client.
                // Override-redirect windows, such as menus and tooltips, do not count as a
                // program's window.
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
                std::free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(connection_) != 0)
                return false;
            // Sleeps until the socket has data or the remaining time is over: with 10000 ms
            // allowed and 4000 gone, the timer quits the loop after 6000. The outer loop then
            // decides which of the two it was.
            QEventLoop loop;
            QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
            QTimer::singleShot(static_cast<int>(timeoutMs - timer.elapsed()), &loop,
                               &QEventLoop::quit);
            loop.exec();
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    bool ready_ = false;
};

// Whether a window manager has the display: only one client may redirect the root's windows.
bool windowManagerRunning(const QString& display) {
    // Tries to take the redirection itself; the server refuses with an error when another client
    // holds it. A display that cannot be reached counts as having no window manager.
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    bool taken = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, screen->root, XCB_CW_EVENT_MASK, &mask));
        taken = error != nullptr;
        std::free(error);
    }
    // Closing the connection gives up the redirection when it was this client's.
    xcb_disconnect(connection);
    return taken;
}

#else

// Without libxcb there is no listening to the display, and the X rows are not measured.
class MapListener {
public:
    // Never ready, so millisecondsToMapped returns before it starts the program.
    explicit MapListener(const QString& /*display*/) {}
    bool ready() const { return false; }
    bool waitForMap(int /*timeoutMs*/) { return false; }
};

bool windowManagerRunning(const QString& /*display*/) {
    return false;
}

#endif

} // namespace

XServer::XServer() {
    // Without -noreset the server resets whenever its last client leaves, and refuses a program
    // that starts at that moment.
    // Its standard output tells the display's number.
    server_.setStandardErrorFile(log(), QIODevice::Append);
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1400x900x24"), QStringLiteral("-noreset"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The number may arrive in pieces, so reading goes on until the newline: "99\n" becomes ":99".
    // If the server fails to start or exits early, waitForReadyRead returns false, the loop ends
    // and display_ stays empty.
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    while (!number.endsWith('\n') && timer.elapsed() < kTimeoutMs &&
           server_.waitForReadyRead(kTimeoutMs))
        number += server_.readAllStandardOutput();
    if (!number.trimmed().isEmpty())
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

XServer::~XServer() {
    // The window manager goes first, while its display still exists. Killing a process that was
    // never started does nothing.
    for (QProcess* process : {&windowManager_, &server_}) {
        process->kill();
        process->waitForFinished(kTimeoutMs);
    }
}

bool XServer::startWindowManager() {
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return false;
    windowManager_.setProcessEnvironment(environment());
    logOutput(windowManager_, log());
    windowManager_.start(QStringLiteral("openbox"), {});
    if (!windowManager_.waitForStarted(kTimeoutMs))
        return false;
    QElapsedTimer timer;
    timer.start();
    // A started process does not manage windows yet, so the display is asked until the redirection
    // is taken. The wait ends early when openbox exits.
    while (!windowManagerRunning(display_)) {
        if (timer.elapsed() >= kTimeoutMs || windowManager_.state() != QProcess::Running)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

QProcessEnvironment XServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Either variable, inherited from the caller, could send a Qt program to another platform or
    // display than this one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

QString XServer::log() const {
    return QString::fromStdU16String(logs_.path("display.log").u16string());
}

QString XServer::xdotool(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    // A timeout and a non-zero exit code both give an empty string, which the window searches take
    // as nothing found.
    if (!tool.waitForFinished(kTimeoutMs) || tool.exitCode() != 0)
        return {};
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

QString XServer::waitForWindow(const QString& name) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kTimeoutMs) {
        const QString found = visibleWindow(name);
        if (!found.isEmpty())
            return found;
        QThread::msleep(kPollMs);
    }
    return {};
}

QString XServer::visibleWindow(const QString& name) const {
    // xdotool takes the name as a regular expression. The anchors keep a search for "Form1" from
    // matching "Form10", and special characters in the name need escaping by the caller. Of
    // several matches the first line is taken.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QStringLiteral("^") + name + QStringLiteral("$")})
        .section(u'\n', 0, 0);
}

bool XServer::waitForNoWindow(const QString& name) const {
    QElapsedTimer timer;
    timer.start();
    while (!visibleWindow(name).isEmpty()) {
        if (timer.elapsed() >= kTimeoutMs)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

bool haveXTools() {
#ifndef TRASA_HAVE_XCB
    // Without libxcb no mapping can be observed, so installed tools make no difference.
    return false;
#endif
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

std::optional<double> millisecondsToMapped(const XServer& x, const QString& program,
                                           const QStringList& arguments) {
    // Listens before the program starts, so that a fast window is not missed. The first ordinary
    // window mapped on the root ends the wait, whichever client owns it, so nothing else may open
    // windows on this display meanwhile.
    MapListener listener(x.display());
    if (!listener.ready())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(x.environment());
    logOutput(process, x.log());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<double> elapsed;
    if (listener.waitForMap(kTimeoutMs))
        elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    process.kill();
    process.waitForFinished(kTimeoutMs);
    return elapsed;
}

std::optional<double> cpuMilliseconds(qint64 pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    // The first field of schedstat is the thread's time on a CPU in nanoseconds: 2500000 adds 2.5
    // ms. A thread that ends before its file is read is left out, and threads already gone are not
    // in the sum.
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

std::optional<long long> wakeUps(qint64 pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        // The third field counts the times the thread was put on a CPU.
        double running = 0;
        double waiting = 0;
        long long slices = 0;
        if (in >> running >> waiting >> slices)
            total += slices;
    }
    if (error)
        return std::nullopt;
    return total;
}

// Polls the CPU total and restarts the idle clock at each change, so the process must show the
// same total for kIdleMs in a row. If the total last changes 300 ms in, the result comes at about
// 500 ms. Nothing is returned when the process is gone or still busy at the timeout.
std::optional<double> idleCpu(qint64 pid) {
    std::optional<double> last = cpuMilliseconds(pid);
    QElapsedTimer idle;
    idle.start();
    QElapsedTimer timer;
    timer.start();
    while (last && timer.elapsed() < kTimeoutMs) {
        QThread::msleep(kIdlePollMs);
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

} // namespace trasa::bench
