#include "device_nodes.h"
#include "map_reader.h"
#include "open_files.h"
#include "privileged.h"
#include "temp_files.h"
#include "text_file.h"

#include <QDataStream>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

using trasa::TextReader;
using trasa::TextWriter;
using trasa::test::Device;
using trasa::test::makeDevice;
using trasa::test::makeTerminalMultiplexer;
using trasa::test::openFileCount;

namespace {

constexpr qsizetype kBuffer = 64 * 1024;
constexpr std::size_t kNoLimit = 1'000'000;

// Lines of 100 bytes each (LF included), the last one shorter, `size` bytes in all; each starts
// with its number so that a lost or shifted line shows.
struct Filler {
    QByteArray bytes;
    QByteArrayList lines;
};
Filler filler(qsizetype size) {
    Filler f;
    for (int i = 0; f.bytes.size() < size; ++i) {
        const qsizetype length = std::min<qsizetype>(99, size - f.bytes.size() - 1);
        const QByteArray line =
            QByteArray::number(i).leftJustified(length, char('a' + i % 26), true);
        f.bytes += line + '\n';
        f.lines.append(line);
    }
    return f;
}

QByteArrayList readAll(const std::filesystem::path& file) {
    TextReader reader(file);
    QByteArrayList lines;
    std::string line;
    while (!reader.eof()) {
        reader.readLine(line, kNoLimit);
        lines.append(QByteArray::fromStdString(line));
    }
    reader.close();
    return lines;
}

// More move lines than any buffer on the way holds, so that a device that takes only some of
// them shows.
constexpr int kManyLines = 20'000;

QByteArrayList manyMoveLines() {
    QByteArrayList lines;
    for (int i = 0; i < kManyLines; ++i)
        lines.append(QByteArray::number(i % 3 - 1) + ",0");
    return lines;
}

// What stands at the path of a case that could hold the program up.
enum class Source {
    Fifo,
    FifoWithReader,
    Socket,
    NullNode,
    ZeroNode,
    FullNode,
    Multiplexer,
    CrStream,
    IdleTerminal,
    Leased
};

#ifdef Q_OS_LINUX

// A terminal in raw mode. Its other side either stays idle, as nobody types, or is fed lone CRs
// without end by a thread.
class Terminal {
public:
    explicit Terminal(bool feedCrs) : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        termios raw{};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            tcgetattr(master_, &raw) != 0)
            return;
        cfmakeraw(&raw);
        if (tcsetattr(master_, TCSANOW, &raw) != 0)
            return;
        path_ = ptsname(master_);
        if (feedCrs)
            feeder_ = std::thread([this] { feed(); });
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() { stop(); }

    // Empty when no terminal could be had.
    const std::filesystem::path& path() const { return path_; }
    // The terminal hangs up, which ends a reading that would not end by itself.
    void stop() {
        stop_ = true;
        if (feeder_.joinable())
            feeder_.join();
        if (master_ >= 0)
            ::close(std::exchange(master_, -1));
    }

private:
    void feed() {
        const std::string crs(4096, '\r');
        while (!stop_) {
            if (::write(master_, crs.data(), crs.size()) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int master_;
    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

// A socket bound to the path, which is empty when none can be made here.
std::filesystem::path bound(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made ? path : std::filesystem::path();
}

// A path of the given source in `files`, and the way to free an opening or a reading held up by it.
class NotAFile {
public:
    NotAFile(Source source, const TempFiles& files) : source_(source) {
        switch (source) {
        case Source::Fifo:
        case Source::FifoWithReader:
            path_ = files.path("fifo.txt");
            if (::mkfifo(path_.c_str(), 0600) != 0)
                path_.clear();
            else if (source == Source::FifoWithReader)
                holdReader();
            break;
        case Source::Socket:
            path_ = bound(files.path("socket.txt"));
            break;
        case Source::NullNode:
            path_ = makeDevice(files.path(""), "null", Device::Null);
            break;
        case Source::ZeroNode:
            path_ = makeDevice(files.path(""), "zero", Device::Zero);
            break;
        case Source::FullNode:
            path_ = makeDevice(files.path(""), "full", Device::Full);
            break;
        case Source::Multiplexer: // made in the child process that tries it
            break;
        case Source::CrStream:
        case Source::IdleTerminal:
            path_ = terminal_.emplace(source == Source::CrStream).path();
            break;
        case Source::Leased:
            path_ = leased(files.write("leased.txt", "0,0\r\n"));
            break;
        }
    }
    NotAFile(const NotAFile&) = delete;
    NotAFile& operator=(const NotAFile&) = delete;
    ~NotAFile() {
        if (reader_ >= 0)
            ::close(reader_);
        if (lease_ >= 0)
            ::close(lease_);
        if (source_ == Source::Leased)
            std::signal(SIGIO, SIG_DFL);
    }

    // Empty when it cannot be made here.
    const std::filesystem::path& path() const { return path_; }

    // A FIFO gets a reader and a writer, then keeps only the reader; the terminal hangs up; the
    // lease is given up.
    void release() {
        if (terminal_)
            terminal_->stop();
        if (lease_ >= 0)
            ::fcntl(lease_, F_SETLEASE, F_UNLCK);
        if (source_ != Source::Fifo && source_ != Source::FifoWithReader)
            return;
        holdReader();
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }

private:
    void holdReader() {
        if (reader_ < 0)
            reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    }

    // A read lease, as another program takes one, keeps openings for writing waiting. Its holder
    // is told by SIGIO, which would end this test.
    std::filesystem::path leased(const std::filesystem::path& path) {
        std::signal(SIGIO, SIG_IGN);
        lease_ = ::open(path.c_str(), O_RDONLY);
        if (lease_ >= 0 && ::fcntl(lease_, F_SETLEASE, F_RDLCK) == 0)
            return path;
        return {};
    }

    Source source_;
    std::filesystem::path path_;
    int reader_ = -1;
    int lease_ = -1;
    std::optional<Terminal> terminal_;
};

// What stands at the move file's path, a.txt, before the moves are written to it.
enum class Target {
    Missing,
    File,
    PrivateFile,
    FileNotWritable,
    Link,
    DanglingLink,
    LinkLoop,
    NullNode,
    FullNode,
    Fifo,
    Socket,
    Folder,
    FullDisk,
    SizeLimit,
    // a.txt a link to real.txt, both in the row's folder, which everybody may write and which is
    // sticky, unless the name says otherwise
    SharedLinkOfSomeoneElse,
    SharedLinkOfTheFolderOwner,
    SharedLinkOfTheUser,
    SharedChainThroughSomeoneElse, // a.txt the user's, to a link of somebody else's in shared/
    StickyOwnerOnlyLinkOfSomeoneElse,
    WritableNotStickyLinkOfSomeoneElse
};

constexpr unsigned kNobody = 65534;
// The umask of the writing child: a new file gets 0640, unlike what the old file or a temporary
// made for its owner alone have.
constexpr mode_t kChildUmask = 027;

// What a writing left behind: how it ended, what the path is, the bytes, mode and owner of the
// file it reaches (-1 for no file), and the names in its folder.
struct Left {
    QByteArray outcome;
    QByteArray kind;
    QByteArray content;
    int mode = -1;
    int owner = -1;
    QByteArrayList names;
};

QDataStream& operator<<(QDataStream& out, const Left& left) {
    return out << left.outcome << left.kind << left.content << left.mode << left.owner
               << left.names;
}
QDataStream& operator>>(QDataStream& in, Left& left) {
    return in >> left.outcome >> left.kind >> left.content >> left.mode >> left.owner >> left.names;
}

QByteArray kindOfPath(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "none";
    if (S_ISLNK(info.st_mode))
        return "link";
    if (S_ISREG(info.st_mode))
        return "file";
    if (S_ISCHR(info.st_mode))
        return "device";
    if (S_ISFIFO(info.st_mode))
        return "FIFO";
    if (S_ISSOCK(info.st_mode))
        return "socket";
    return S_ISDIR(info.st_mode) ? "folder" : "other";
}

Left leftBehind(const QByteArray& outcome, const std::filesystem::path& dir) {
    const auto path = dir / "a.txt";
    Left left{outcome, kindOfPath(path), {}, -1, -1, {}};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        left.content = readBytes(path);
        left.mode = int(info.st_mode & 07777);
        left.owner = int(info.st_uid);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.names.append(QByteArray::fromStdString(entry.path().filename().string()));
    std::sort(left.names.begin(), left.names.end());
    return left;
}

// A disk of 16 KiB of its own at `dir`, filled up but for the old file. Only in a mount
// namespace of this process, so nobody else sees it and it goes with the process.
bool fullDisk(const std::filesystem::path& dir) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0)
        return false;
    std::ofstream(dir / "a.txt", std::ios::binary) << "old";
    if (::chmod((dir / "a.txt").c_str(), 0644) != 0)
        return false;
    const int fill = ::open((dir / "fill").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(512, 'f');
    while (fill >= 0 && ::write(fill, block.data(), block.size()) > 0) {
    }
    return fill >= 0 && ::close(fill) == 0;
}

// In `folder`, given `mode` and `folderOwner`: real.txt holding "old", and a.txt a link to it
// owned by `linkOwner`. Only root can give them away.
bool sharedLink(const std::filesystem::path& folder, mode_t mode, uid_t folderOwner,
                uid_t linkOwner) {
    const auto real = folder / "real.txt";
    std::ofstream(real, std::ios::binary) << "old";
    const auto link = folder / "a.txt";
    return ::geteuid() == 0 && ::chmod(real.c_str(), 0604) == 0 &&
           ::symlink("real.txt", link.c_str()) == 0 &&
           ::lchown(link.c_str(), linkOwner, linkOwner) == 0 &&
           ::chown(folder.c_str(), folderOwner, folderOwner) == 0 &&
           ::chmod(folder.c_str(), mode) == 0;
}

// Lays out the row's folder; false where that cannot be done here.
bool layOut(Target target, const std::filesystem::path& dir) {
    const auto path = dir / "a.txt";
    const auto old = [&](const std::filesystem::path& file, mode_t mode) {
        std::ofstream(file, std::ios::binary) << "old";
        return ::chmod(file.c_str(), mode) == 0;
    };
    switch (target) {
    case Target::Missing:
        return true;
    case Target::File:
        // Root replacing somebody's file leaves it theirs.
        return old(path, 0604) &&
               (::geteuid() != 0 || ::chown(path.c_str(), kNobody, kNobody) == 0);
    case Target::PrivateFile:
        return old(path, 0600);
    case Target::FileNotWritable:
        if (!old(path, 0444))
            return false;
        if (::geteuid() == 0 &&
            (::chmod(dir.c_str(), 0777) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return false;
        return ::access(dir.c_str(), W_OK | X_OK) == 0;
    case Target::Link:
        return old(dir / "real.txt", 0604) && ::symlink("real.txt", path.c_str()) == 0;
    case Target::DanglingLink:
        return ::symlink("real.txt", path.c_str()) == 0;
    case Target::LinkLoop:
        return ::symlink("b.txt", path.c_str()) == 0 &&
               ::symlink("a.txt", (dir / "b.txt").c_str()) == 0;
    case Target::NullNode:
        return !makeDevice(dir, "a.txt", Device::Null).empty();
    case Target::FullNode:
        return !makeDevice(dir, "a.txt", Device::Full).empty();
    case Target::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Target::Socket:
        return !bound(path).empty();
    case Target::Folder:
        return std::filesystem::create_directory(path);
    case Target::FullDisk:
        return fullDisk(dir);
    case Target::SharedLinkOfSomeoneElse:
        return sharedLink(dir, 01777, 0, kNobody);
    case Target::SharedLinkOfTheFolderOwner:
        return sharedLink(dir, 01777, kNobody, kNobody);
    case Target::SharedLinkOfTheUser:
        return sharedLink(dir, 01777, kNobody, 0);
    case Target::SharedChainThroughSomeoneElse: {
        const auto shared = dir / "shared";
        return std::filesystem::create_directory(shared) && sharedLink(shared, 01777, 0, kNobody) &&
               ::symlink("shared/a.txt", path.c_str()) == 0;
    }
    case Target::StickyOwnerOnlyLinkOfSomeoneElse:
        return sharedLink(dir, 01755, 0, kNobody);
    case Target::WritableNotStickyLinkOfSomeoneElse:
        return sharedLink(dir, 0777, 0, kNobody);
    case Target::SizeLimit: {
        // The writing then fails as on a full disk, with EFBIG instead of SIGXFSZ.
        const rlimit limit{4096, 4096};
        return old(path, 0644) && std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR &&
               ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    }
    return false;
}

// Runs `work` in a child process and returns what it reports; nothing when the child does not
// report within the bound, after it has been killed.
std::optional<QByteArray> inChild(const std::function<QByteArray()>& work) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray report = work();
        for (qsizetype done = 0; done < report.size();) {
            const ssize_t n =
                ::write(channel[1], report.constData() + done, std::size_t(report.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    bool ended = child > 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0) {
            ended = false;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    ::close(channel[0]);
    if (child > 0) {
        if (!ended)
            ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return ended ? std::optional(report) : std::nullopt;
}

// In a child process of its own, as the row may change its user, limits or disks: the row's
// folder laid out, the lines written to a.txt, and what that left. Empty when the row cannot be
// laid out here.
std::optional<std::optional<Left>> writeInChild(Target target, const std::filesystem::path& dir,
                                                const QByteArrayList& lines) {
    const std::optional<QByteArray> report = inChild([&] {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        ::umask(kChildUmask);
        if (!layOut(target, dir))
            return bytes;
        QByteArray outcome = "written";
        try {
            TextWriter writer(dir / "a.txt");
            for (const QByteArray& line : lines)
                writer.writeLine(line.toStdString());
            writer.close();
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        out << leftBehind(outcome, dir);
        return bytes;
    });
    if (!report)
        return std::nullopt;
    if (report->isEmpty())
        return std::optional<Left>();
    Left left;
    QDataStream in(*report);
    in >> left;
    return std::optional(left);
}

bool devNullIsADevice() {
    struct stat info {};
    return ::stat("/dev/null", &info) != 0 || S_ISCHR(info.st_mode);
}

// How reading the path as a map or writing many move lines to it ends.
QByteArray attempt(const std::filesystem::path& path, bool moveFile) {
    try {
        if (moveFile) {
            TextWriter writer(path);
            for (int i = 0; i < kManyLines; ++i)
                writer.writeLine("1,0");
            writer.close();
            return "written";
        }
        trasa::Grid grid;
        const trasa::MapInfo map = trasa::readMap(
            grid, path, [](std::string_view) {}, [](int, int) {});
        return QByteArray::number(map.width) + " x " + QByteArray::number(map.rows);
    } catch (const std::exception& error) {
        return error.what();
    }
}

#endif

} // namespace

Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Target)

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void bufferBoundaries_data();
    void bufferBoundaries();
    void lineLimit_data();
    void lineLimit();
    void writesLines_data();
    void writesLines();
    void pathsThatAreNoFiles_data();
    void pathsThatAreNoFiles();
    void replacesOnlyWhenComplete_data();
    void replacesOnlyWhenComplete();
    void cleanup();
};

void TestTextFile::splitsLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("LF") << QByteArray("ab\ncd\n") << QByteArrayList{"ab", "cd"};
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QByteArrayList{"ab", "cd"};
    QTest::newRow("mixed") << QByteArray("ab\r\ncd\nef") << QByteArrayList{"ab", "cd", "ef"};
    QTest::newRow("last line without line end")
        << QByteArray("ab\r\ncd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("lone CR dropped") << QByteArray("a\rbc\r\n") << QByteArrayList{"abc"};
    QTest::newRow("CR before CR LF") << QByteArray("ab\r\r\ncd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("CR at end of file") << QByteArray("ab\r") << QByteArrayList{"ab"};
    QTest::newRow("LF CR") << QByteArray("ab\n\rcd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("one line end") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("empty last line") << QByteArray("ab\n\n") << QByteArrayList{"ab", ""};
    QTest::newRow("empty line inside") << QByteArray("ab\n\ncd") << QByteArrayList{"ab", "", "cd"};
    QTest::newRow("26 first in file") << QByteArray("\032ab\ncd") << QByteArrayList{};
    QTest::newRow("26 first in line 3")
        << QByteArray("ab\r\ncd\r\n\032ef\r\ngh") << QByteArrayList{"ab", "cd"};
    QTest::newRow("26 inside a line") << QByteArray("a\032b\ncd") << QByteArrayList{"a\032b", "cd"};
    QTest::newRow("26 last in a line")
        << QByteArray("ab\032\ncd") << QByteArrayList{"ab\032", "cd"};
    QTest::newRow("26 after a dropped CR") << QByteArray("\r\032b") << QByteArrayList{"\032b"};
    QTest::newRow("zero and 8-bit bytes")
        << QByteArray("a\0b\xe8\xf8\n", 6) << QByteArrayList{QByteArray("a\0b\xe8\xf8", 5)};
}

void TestTextFile::splitsLines() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    TempFiles files;
    QCOMPARE(readAll(files.write("map.txt", content)), lines);
}

void TestTextFile::bufferBoundaries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");

    const auto row = [](const char* name, qsizetype fill, const QByteArray& tail,
                        const QByteArrayList& tailLines) {
        const Filler f = filler(fill);
        QTest::newRow(name) << f.bytes + tail << f.lines + tailLines;
    };
    // The first byte of `tail` stands at offset `fill`.
    row("CR LF split", kBuffer - 3, "xy\r\nzw", {"xy", "zw"});
    row("lone CR last in buffer", kBuffer - 3, "xy\rzw\n", {"xyzw"});
    row("file ends with buffer", kBuffer, "", {});
    row("26 first in next buffer", kBuffer, "\032zw\n", {});
    row("26 inside a line at buffer start", kBuffer - 1, "x\032y\n", {"x\032y"});
    row("line across buffers", kBuffer - 100, QByteArray(300, 'q') + "\r\nzw",
        {QByteArray(300, 'q'), "zw"});
}

void TestTextFile::bufferBoundaries() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    TempFiles files;
    QCOMPARE(readAll(files.write("map.txt", content)), lines);
}

// A line is bounded by its characters and, together with the CRs dropped from it, by its bytes.
void TestTextFile::lineLimit_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::size_t>("limit");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("line");

    const auto crs = [](std::size_t count) { return QByteArray(qsizetype(count), '\r'); };
    constexpr std::size_t bytes = trasa::kMaxLineBytes;
    QTest::newRow("limit") << QByteArray("abcd\n") << std::size_t(4) << true << QByteArray("abcd");
    QTest::newRow("one over") << QByteArray("abcde\n") << std::size_t(4) << false
                              << QByteArray("abcde");
    QTest::newRow("dropped CR not a character")
        << QByteArray("ab\rcd\r\n") << std::size_t(4) << true << QByteArray("abcd");
    QTest::newRow("dropped CRs fill the bytes, CR LF ends")
        << "ab" + crs(bytes - 2) + "\r\n"
        << std::size_t(4) << true << QByteArray("ab");
    QTest::newRow("one dropped CR past the bytes") << "ab" + crs(bytes - 1) + "c\n"
                                                   << std::size_t(4) << false << QByteArray("ab");
    QTest::newRow("characters after dropped CRs past the bytes")
        << crs(bytes - 1) + "abc\n"
        << std::size_t(4) << false << QByteArray("ab");
    QTest::newRow("characters alone past the bytes")
        << QByteArray(qsizetype(bytes + 5), 'x') + '\n'
        << kNoLimit << false << QByteArray(qsizetype(bytes + 1), 'x');
}

void TestTextFile::lineLimit() {
    QFETCH(QByteArray, content);
    QFETCH(std::size_t, limit);
    QFETCH(bool, whole);
    QFETCH(QByteArray, line);
    TempFiles files;
    TextReader reader(files.write("map.txt", content));
    std::string read;
    QCOMPARE(reader.readLine(read, limit), whole);
    QCOMPARE(QByteArray::fromStdString(read), line);
}

void TestTextFile::writesLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no lines, new file") << QByteArray() << QByteArrayList{} << QByteArray("");
    QTest::newRow("replaces a longer file")
        << QByteArray("0,0\r\n").repeated(10) << QByteArrayList{"1,0"} << QByteArray("1,0\r\n");
    QTest::newRow("CR LF after every line") << QByteArray() << QByteArrayList{"1,0", "0,-1", "-1,2"}
                                            << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n");

    QByteArrayList many{"1,0"};
    QByteArray manyBytes = "1,0\r\n";
    for (int i = 0; i < 3 * kBuffer / 5; ++i) {
        const QByteArray line = QByteArray::number(i % 3 - 1) + ",0";
        many.append(line);
        manyBytes += line + "\r\n";
    }
    QTest::newRow("several buffers") << QByteArray() << many << manyBytes;
}

void TestTextFile::writesLines() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, after);
    TempFiles files;
    const auto file = files.path("a.txt");
    if (!before.isNull())
        files.write("a.txt", before);

    TextWriter writer(file);
    for (const QByteArray& line : lines)
        writer.writeLine(line.toStdString());
    writer.close();

    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(readBytes(file), after);
}

void TestTextFile::pathsThatAreNoFiles_data() {
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("moveFile");
    QTest::addColumn<QByteArrayList>("outcomes"); // any one of them

    const QByteArray denied = "File access denied";
    const QByteArray tooLarge = trasa::MapTooLargeError().what();
    QTest::newRow("FIFO without a writer as the map")
        << Source::Fifo << false << QByteArrayList{denied};
    QTest::newRow("FIFO without a reader as the moves")
        << Source::Fifo << true << QByteArrayList{denied};
    QTest::newRow("FIFO with a reader as the moves")
        << Source::FifoWithReader << true << QByteArrayList{denied};
    QTest::newRow("socket as the map") << Source::Socket << false << QByteArrayList{denied};
    QTest::newRow("null device as the map") << Source::NullNode << false << QByteArrayList{"0 x 0"};
    QTest::newRow("full device as the moves")
        << Source::FullNode << true << QByteArrayList{"I/O error 112"};
    QTest::newRow("zero device as the map")
        << Source::ZeroNode << false << QByteArrayList{tooLarge};
    // Opening it makes a new terminal pair whose other side nobody opens: nothing to read, and
    // room for only a few kilobytes.
    QTest::newRow("terminal multiplexer as the map")
        << Source::Multiplexer << false << QByteArrayList{denied};
    QTest::newRow("terminal multiplexer as the moves")
        << Source::Multiplexer << true << QByteArrayList{denied};
    QTest::newRow("idle terminal as the map")
        << Source::IdleTerminal << false << QByteArrayList{denied};
    QTest::newRow("leased file as the moves")
        << Source::Leased << true << QByteArrayList{"I/O error 32"};
    // Bounded by the line's bytes, unless the reading catches up with the feeding first.
    QTest::newRow("endless lone CRs as the map")
        << Source::CrStream << false << QByteArrayList{tooLarge, denied};
}

// Each case is refused or done at once; one that hangs is freed and fails.
void TestTextFile::pathsThatAreNoFiles() {
#ifdef Q_OS_LINUX
    QFETCH(Source, source);
    QFETCH(bool, moveFile);
    QFETCH(QByteArrayList, outcomes);
    TempFiles files;
    if (source == Source::Multiplexer) {
        // Its own terminal file system needs a mount namespace, so a child process of its own.
        const std::optional<QByteArray> outcome = inChild([&] {
            const auto folder = files.path("pts");
            std::filesystem::create_directory(folder);
            const auto node = makeTerminalMultiplexer(folder);
            return node.empty() ? QByteArray() : attempt(node, moveFile);
        });
        QVERIFY2(outcome, "held up");
        if (outcome->isEmpty())
            SKIP_UNPRIVILEGED("cannot be made here");
        QVERIFY2(outcomes.contains(*outcome), outcome->constData());
        return;
    }
    NotAFile notAFile(source, files);
    if (notAFile.path().empty())
        SKIP_UNPRIVILEGED("cannot be made here");
    const int openBefore = openFileCount();

    auto done = std::async(std::launch::async, [&] { return attempt(notAFile.path(), moveFile); });
    constexpr auto kBound = std::chrono::seconds(5);
    if (done.wait_for(kBound) != std::future_status::ready) {
        notAFile.release();
        if (done.wait_for(kBound) != std::future_status::ready)
            qFatal("still held up after being freed");
        QFAIL(qPrintable("held up until released, then: " + done.get()));
    }
    const QByteArray outcome = done.get();
    QVERIFY2(outcomes.contains(outcome), outcome.constData());
    QCOMPARE(openFileCount(), openBefore);
#else
    QSKIP("needs FIFOs, sockets and terminals of Linux");
#endif
}

void TestTextFile::replacesOnlyWhenComplete_data() {
    QTest::addColumn<Target>("target");
    QTest::addColumn<QByteArray>("outcome");
    QTest::addColumn<QByteArray>("kind");    // what a.txt is afterwards
    QTest::addColumn<QByteArray>("content"); // of the file it reaches
    QTest::addColumn<int>("mode");           // -1: no file
    QTest::addColumn<int>("owner");          // -1: not looked at
    QTest::addColumn<QByteArrayList>("names");

#ifdef Q_OS_LINUX
    const int fresh = int(0666 & ~kChildUmask);
    const int someoneElse = int(::geteuid() == 0 ? kNobody : ::geteuid());
#else
    const int fresh = -1;
    const int someoneElse = -1;
#endif
    const QByteArray moves = windowsText(manyMoveLines());
    const QByteArray denied = "File access denied";
    const QByteArrayList one{"a.txt"};
    const QByteArrayList withReal{"a.txt", "real.txt"};
    QTest::newRow("new file") << Target::Missing << QByteArray("written") << QByteArray("file")
                              << moves << fresh << -1 << one;
    QTest::newRow("file: mode and owner kept")
        << Target::File << QByteArray("written") << QByteArray("file") << moves << 0604
        << someoneElse << one;
    QTest::newRow("file for its owner alone: kept so")
        << Target::PrivateFile << QByteArray("written") << QByteArray("file") << moves << 0600 << -1
        << one;
    QTest::newRow("file the user may not write, in a writable folder")
        << Target::FileNotWritable << denied << QByteArray("file") << QByteArray("old") << 0444
        << -1 << one;
    QTest::newRow("link: its file written, the link kept")
        << Target::Link << QByteArray("written") << QByteArray("link") << moves << 0604 << -1
        << withReal;
    QTest::newRow("link to no file: the file made")
        << Target::DanglingLink << QByteArray("written") << QByteArray("link") << moves << fresh
        << -1 << withReal;
    QTest::newRow("link loop") << Target::LinkLoop << QByteArray("I/O error 1921")
                               << QByteArray("link") << QByteArray() << -1 << -1
                               << QByteArrayList{"a.txt", "b.txt"};
    QTest::newRow("null device node: written in place")
        << Target::NullNode << QByteArray("written") << QByteArray("device") << QByteArray() << -1
        << -1 << one;
    QTest::newRow("full device node: in place, disk full")
        << Target::FullNode << QByteArray("I/O error 112") << QByteArray("device") << QByteArray()
        << -1 << -1 << one;
    QTest::newRow("FIFO") << Target::Fifo << denied << QByteArray("FIFO") << QByteArray() << -1
                          << -1 << one;
    QTest::newRow("socket") << Target::Socket << denied << QByteArray("socket") << QByteArray()
                            << -1 << -1 << one;
    QTest::newRow("folder") << Target::Folder << denied << QByteArray("folder") << QByteArray()
                            << -1 << -1 << one;
    QTest::newRow("full disk: the old file kept")
        << Target::FullDisk << QByteArray("I/O error 112") << QByteArray("file")
        << QByteArray("old") << 0644 << -1 << QByteArrayList{"a.txt", "fill"};
    // As the kernel guards links in shared folders (fs.protected_symlinks): in a sticky folder
    // that everybody may write, only a link of the user's or of the folder's owner is followed.
    QTest::newRow("shared folder, somebody else's link: refused, its file kept")
        << Target::SharedLinkOfSomeoneElse << denied << QByteArray("link") << QByteArray("old")
        << 0604 << -1 << withReal;
    QTest::newRow("shared folder, the folder owner's link: followed")
        << Target::SharedLinkOfTheFolderOwner << QByteArray("written") << QByteArray("link")
        << moves << 0604 << -1 << withReal;
    QTest::newRow("shared folder, the user's own link: followed")
        << Target::SharedLinkOfTheUser << QByteArray("written") << QByteArray("link") << moves
        << 0604 << -1 << withReal;
    QTest::newRow("the user's link to somebody else's in a shared folder: refused")
        << Target::SharedChainThroughSomeoneElse << denied << QByteArray("link")
        << QByteArray("old") << 0604 << -1 << QByteArrayList{"a.txt", "shared"};
    QTest::newRow("sticky folder only its owner writes, somebody else's link: followed")
        << Target::StickyOwnerOnlyLinkOfSomeoneElse << QByteArray("written") << QByteArray("link")
        << moves << 0604 << -1 << withReal;
    QTest::newRow("folder everybody writes, not sticky, somebody else's link: followed")
        << Target::WritableNotStickyLinkOfSomeoneElse << QByteArray("written") << QByteArray("link")
        << moves << 0604 << -1 << withReal;
    QTest::newRow("file size limit reached: the old file kept")
        << Target::SizeLimit << QByteArray("I/O error 223") << QByteArray("file")
        << QByteArray("old") << 0644 << -1 << one;
}

void TestTextFile::replacesOnlyWhenComplete() {
#ifdef Q_OS_LINUX
    QFETCH(Target, target);
    QFETCH(QByteArray, outcome);
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(QByteArrayList, names);
    TempFiles files;
    const auto dir = files.path("");

    const auto left = writeInChild(target, dir, manyMoveLines());
    QVERIFY2(left, "no report within the bound");
    if (!*left)
        SKIP_UNPRIVILEGED("cannot be laid out here");
    QCOMPARE((*left)->outcome, outcome);
    QCOMPARE((*left)->kind, kind);
    QCOMPARE((*left)->content, content);
    QCOMPARE((*left)->mode, mode);
    if (owner >= 0)
        QCOMPARE((*left)->owner, owner);
    QCOMPARE((*left)->names, names);
#else
    QSKIP("needs the device nodes, FIFOs and mounts of Linux");
#endif
}

void TestTextFile::cleanup() {
#ifdef Q_OS_LINUX
    QVERIFY(devNullIsADevice());
#endif
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
