// The core's file layer on Windows, one table of cases: the system's error codes reach the error
// text, files are shared as Windows programs share them, and no device name holds a run up.
//
//   trasa_windows_test EXAMPLES [FULL_DISK]
//
// EXAMPLES is the folder of the example maps; FULL_DISK, when given, a folder on a drive too small
// for a large move file. One line a case; the exit status is 1 when a case fails.
// The program also serves as "another program" that holds a file open (--hold).

#include "grid.h"
#include "io_error.h"
#include "run.h"
#include "text_file.h"
#include "winding_map.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A case that cannot run here; its text says why.
struct Skip {
    std::string reason;
};

// runCases builds one of these for each row; a case gets it by const reference and keeps its files
// in `folder`, so the cases don't meet each other's map.txt and a.txt.
struct Context {
    fs::path examples;
    fs::path fullDisk; // empty when there is none
    fs::path folder;   // the case's own, empty at its start
};

// The string that `run` returns must equal `expected` exactly. A thrown Skip counts as skipped,
// while any other std::exception becomes a "failed: ..." outcome and so a failure.
struct Case {
    std::string name;
    std::string expected;
    std::function<std::string(const Context&)> run;
};

// The length is passed explicitly, so the terminating zero is neither measured nor written. The
// first call, with no buffer, gives the size in bytes; empty text gives size 0 and an empty
// result.
std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, nullptr);
    return result;
}

// The message the program shows for a system error code.
std::string shown(DWORD code) {
    // The code takes the same way to text as the errors that run() catches, so both can be
    // compared with the same expected strings.
    return trasa::errorText(trasa::ioErrorMessage(static_cast<int>(code)));
}

// The fixtures are written and read with the system's calls, apart from the code under test.
void writeFile(const fs::path& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + utf8(path.wstring()));
    DWORD written = 0;
    // A short write counts as a failure too, since a truncated fixture would make a case fail for
    // the wrong reason.
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    // Closed before the throw below, because this plain handle has no owner that would close it
    // during unwinding.
    CloseHandle(file);
    if (!ok)
        throw std::runtime_error("cannot write " + utf8(path.wstring()));
}

// A file that cannot be opened gives its error text in parentheses instead of an exception, so the
// reason shows up inside the outcome of the case.
std::string readFile(const fs::path& path) {
    // Sharing must allow what other open handles may already do: without FILE_SHARE_WRITE this
    // open would be refused while another handle has write access.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(" + shown(GetLastError()) + ")";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    // A successful read of zero bytes is the end of the file, hence the test of n beside the
    // result.
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

// A map of two lines: three route steps and the goal step.
constexpr std::string_view kSmallMap = "S::C\r\nXX:X\r\n";
// Read as changes of velocity, with S at 0,0 and y upward, the pairs give the velocities 1,0 then
// 1,-1 then 0,1 then 1,0, and so the positions 1,0 then 2,-1 then 2,0 then 3,0, which is C.
constexpr std::string_view kSmallMoves = "1,0\r\n0,-1\r\n-1,2\r\n1,-1\r\n";

// One Start run: the dimensions when it succeeds, else the error text.
std::string run(const fs::path& map, const fs::path& moves) {
    try {
        // On the heap, so that whatever the grid holds inline takes no room on the stack of the
        // case's thread.
        const auto grid = std::make_unique<trasa::Grid>();
        const auto ignore = [](std::string_view) {};
        // The callbacks drop what the run reports, and the third one is left empty; of the result,
        // just the map's dimensions are used.
        const trasa::MapInfo info =
            trasa::runStart(*grid, {map, moves}, {ignore, [](int, int) {}, {}, ignore}).map;
        // For the small map this is "4 x 2". example() looks for the " x " to tell a success from
        // an error text.
        return std::to_string(info.width) + " x " + std::to_string(info.rows);
    } catch (const std::exception& error) {
        return trasa::errorText(error.what());
    }
}

// A run on the small map; when it succeeds, the move file must hold its moves.
std::string runSmall(const fs::path& map, const fs::path& moves) {
    const std::string outcome = run(map, moves);
    // "4 x 2" is the small map's own size. Other outcomes, an error text or the "0 x 0" of an
    // empty map, pass through without a look at the move file.
    if (outcome == "4 x 2" && readFile(moves) != kSmallMoves)
        return outcome + ", but the move file holds: " + readFile(moves);
    return outcome;
}

// map.txt is written even when `map` names something else, so a case about the move file always
// has a good map at hand and its error comes from the move file.
std::string runSmallIn(const Context& c, const fs::path& map, const fs::path& moves) {
    writeFile(c.folder / "map.txt", kSmallMap);
    return runSmall(map, moves);
}

// "opens", or the error text of the system's refusal.
std::string opening(const fs::path& path, DWORD access, DWORD share) {
    // OPEN_EXISTING keeps the probe from creating the file. Windows checks sharing both ways:
    // `access` against what the open handles share, and `share` against the access they already
    // have.
    const HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return shown(GetLastError());
    CloseHandle(file);
    return "opens";
}

// Owns one handle and closes it at the end of its scope. Both failure values are accepted, since
// the event functions return null while CreateFileW and CreateNamedPipeW return
// INVALID_HANDLE_VALUE.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::wstring selfPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // When the path does not fit, the call returns the full buffer size, so only a smaller
        // length means a complete path. A buffer of 260 characters is then doubled to 520 and
        // tried again.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The same limit serves for the start of the other program, for its hold on the file, for its end
// and for each case's thread.
constexpr DWORD kWaitMs = 20000;

// This program started again, holding a file open with the given access and sharing until it is
// released or, at the latest, after kWaitMs.
class OtherProgram {
public:
    // The process id and the tick count keep the event names apart from those of other runs and
    // earlier cases. Both events are manual-reset and start unsignalled, and they must exist
    // before the child starts, because hold() merely opens them.
    OtherProgram(const fs::path& file, DWORD access, DWORD share)
        : name_(L"Local\\trasa-hold-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64())),
          ready_(CreateEventW(nullptr, TRUE, FALSE, (name_ + L"-ready").c_str())),
          release_(CreateEventW(nullptr, TRUE, FALSE, (name_ + L"-release").c_str())) {
        // The order must match what wmain reads: --hold, file, access, share, name. The quotes
        // keep paths with spaces whole, and the numbers are decimal, so GENERIC_READ travels as
        // 2147483648.
        std::wstring commandLine = L"\"" + selfPath() + L"\" --hold \"" + file.wstring() + L"\" " +
                                   std::to_wstring(access) + L" " + std::to_wstring(share) + L" " +
                                   name_;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // CreateProcessW may modify the command line, so it gets the string's own writable buffer
        // and not a constant.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info))
            throw std::runtime_error("cannot start the other program: " + shown(GetLastError()));
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        // Waiting on the process as well ends the wait at once if the child exits without opening
        // the file; only index 0, the ready event, counts as success.
        const HANDLE waits[] = {ready_.get(), process_};
        if (WaitForMultipleObjects(2, waits, FALSE, kWaitMs) != WAIT_OBJECT_0) {
            // The destructor does not run for an object whose constructor throws, so the child has
            // to be ended and its handle closed here.
            stop();
            throw std::runtime_error("the other program did not open the file");
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    ~OtherProgram() { stop(); }

private:
    void stop() {
        SetEvent(release_.get());
        // Waiting for the child's end, not just signalling it, ensures that the file is closed
        // again before the case goes on to its cleanup.
        if (WaitForSingleObject(process_, kWaitMs) != WAIT_OBJECT_0)
            TerminateProcess(process_, 1);
        CloseHandle(process_);
    }

    // Must stay declared before the two events: members are initialised in this order, and the
    // event names are built from it.
    std::wstring name_;
    Handle ready_;
    Handle release_;
    // Closed by stop(), which runs once: from the destructor, or from the constructor when the
    // child did not get ready.
    HANDLE process_ = nullptr;
};

// The child's side of OtherProgram. It returns 2 without signalling when an event or the file
// cannot be opened, which the parent notices as the end of the process.
int hold(const wchar_t* file, DWORD access, DWORD share, const std::wstring& name) {
    const Handle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L"-ready").c_str()));
    const Handle release(OpenEventW(SYNCHRONIZE, FALSE, (name + L"-release").c_str()));
    const Handle held(
        CreateFileW(file, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (ready.get() == nullptr || release.get() == nullptr || held.get() == INVALID_HANDLE_VALUE)
        return 2;
    // Signalled after the file is open, so the parent's run cannot start before the sharing
    // conflict is in place.
    SetEvent(ready.get());
    // Whether released or timed out, the next step is the same: returning closes the file. The
    // limit keeps a child from outliving a parent that died.
    WaitForSingleObject(release.get(), kWaitMs);
    return 0;
}

// A small-map run while another program holds `held` (the map or the move file) open.
std::string runWhileHeld(const Context& c, bool mapHeld, DWORD access, DWORD share) {
    // Both files must exist before the child starts, since it opens its file with OPEN_EXISTING.
    writeFile(c.folder / "map.txt", kSmallMap);
    writeFile(c.folder / "a.txt", "old");
    // Lives until the function returns, so the file stays held through the whole run.
    const OtherProgram other(c.folder / (mapHeld ? "map.txt" : "a.txt"), access, share);
    return runSmall(c.folder / "map.txt", c.folder / "a.txt");
}

// What another program gets when it opens the map while the run reads it.
std::string openedDuringReading(const Context& c, DWORD access) {
    writeFile(c.folder / "map.txt", kSmallMap);
    // Not used by name, but it keeps the map open for reading while opening() tries its access
    // beside it.
    trasa::TextReader reader(c.folder / "map.txt");
    return opening(c.folder / "map.txt", access, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

// What another program reads in the move file while the moves are written and after them.
std::string readDuringWriting(const Context& c) {
    writeFile(c.folder / "a.txt", "old");
    trasa::TextWriter writer(c.folder / "a.txt");
    writer.writeLine("1,0");
    // Read before close(), this must still be the old content. readFile closes its handle before
    // it returns, so the replacement in close() does not meet an open file.
    const std::string during = readFile(c.folder / "a.txt");
    writer.close();
    const std::string after = readFile(c.folder / "a.txt");
    return during + ", then " + (after == "1,0\r\n" ? "the moves" : after);
}

// The names in a folder, hidden ones too, each with " (hidden)" where it is; the random part of a
// temporary name left out.
std::string listing(const fs::path& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return "(" + shown(GetLastError()) + ")";
    do {
        const std::wstring name = entry.cFileName;
        // The search also returns the folder itself and its parent, which would appear in every
        // listing.
        if (name == L"." || name == L"..")
            continue;
        // The random part would differ from run to run, so the whole temporary name is cut to a
        // fixed text that a table row can expect.
        names.push_back((name.starts_with(L".trasa-") ? std::string(".trasa-…") : utf8(name)) +
                        ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 ? " (hidden)" : ""));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    // The order of a search depends on the file system. Sorted, ".trasa-…" comes before "a.txt",
    // and that before "map.txt", as the expected texts have it.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// A move file replaced by a run, or written anew: what the folder then holds.
std::string replacedMoveFile(const Context& c, DWORD oldAttributes) {
    const fs::path moves = c.folder / "a.txt";
    // Zero stands for no old file at all, so the run creates the move file.
    if (oldAttributes != 0) {
        writeFile(moves, "old");
        SetFileAttributesW(moves.c_str(), oldAttributes);
    }
    const std::string outcome = runSmallIn(c, c.folder / "map.txt", moves);
    const std::string folder = listing(c.folder);
    // After the listing, because this would clear the hidden attribute that the listing is to
    // show.
    SetFileAttributesW(moves.c_str(), FILE_ATTRIBUTE_NORMAL);
    return outcome + ": " + folder;
}

// While the moves are written, the file that will hold them is hidden beside the old one.
std::string hiddenWhileWriting(const Context& c) {
    writeFile(c.folder / "a.txt", "old");
    trasa::TextWriter writer(c.folder / "a.txt");
    writer.writeLine("1,0");
    const std::string during = listing(c.folder);
    writer.close();
    const std::string after = listing(c.folder);
    return during + ", then " + after;
}

std::string readOnlyMoveFile(const Context& c) {
    const fs::path moves = c.folder / "a.txt";
    writeFile(moves, "old");
    SetFileAttributesW(moves.c_str(), FILE_ATTRIBUTE_READONLY);
    // Tries the attribute with the system's own call first: if writing is allowed anyway, the run
    // could not show a refusal and the case is skipped.
    const bool enforced = opening(moves, GENERIC_WRITE, 0) != "opens";
    std::string outcome = enforced ? runSmallIn(c, c.folder / "map.txt", moves) : std::string();
    // Reset before the Skip can be thrown, as a read-only file would hinder the removal of the
    // folder.
    SetFileAttributesW(moves.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!enforced)
        throw Skip{"the read-only attribute is not enforced here (Wine run as root)"};
    return outcome;
}

std::string namedPipeAsMap(const Context& c) {
    const std::wstring name = L"\\\\.\\pipe\\trasa-map-" + std::to_wstring(GetCurrentProcessId());
    // The server end is open but sends nothing, so a run that tried to read the pipe would wait
    // for data instead of returning an error.
    const Handle server(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1,
                                         4096, 4096, 0, nullptr));
    if (server.get() == INVALID_HANDLE_VALUE)
        throw Skip{"no named pipe: " + shown(GetLastError())};
    return run(name, c.folder / "a.txt");
}

std::string missingDrive(const Context& c) {
    const DWORD drives = GetLogicalDrives();
    // Bit 0 of the mask is A, so Y is bit 24 and D is bit 3. The first letter from Y downwards
    // whose bit is clear names the missing drive.
    for (wchar_t letter = L'Y'; letter >= L'D'; --letter) {
        if ((drives & (1U << (letter - L'A'))) == 0)
            return runSmallIn(c, std::wstring(1, letter) + L":\\map.txt", c.folder / "a.txt");
    }
    throw Skip{"every drive letter is in use"};
}

std::string fullDisk(const Context& c) {
    if (c.fullDisk.empty())
        throw Skip{"no small drive given (tmpfs cannot be mounted here)"};
    // The map goes to the case's own folder, which leaves the space of the small drive to the move
    // file.
    writeFile(c.folder / "map.txt", trasa::test::windingMap(130, 259));
    const fs::path moves = c.fullDisk / "a.txt";
    writeFile(moves, "old");
    // One after the other: the operands of + are evaluated in any order.
    std::string outcome = run(c.folder / "map.txt", moves);
    outcome += ", the file holds " + readFile(moves);
    // The expected listing is a.txt alone: a failed run must also take its unfinished temporary
    // file away.
    outcome += ", the drive " + listing(c.fullDisk);
    // This folder lies outside the case's own, so the final remove_all in runCases does not reach
    // it.
    DeleteFileW(moves.c_str());
    return outcome;
}

std::string example(const fs::path& map, const fs::path& expected, const Context& c) {
    const std::string outcome = run(map, c.folder / "a.txt");
    if (outcome.find(" x ") == std::string::npos)
        return outcome;
    // The files are compared byte for byte, so line ends count as well as the moves.
    return readFile(c.folder / "a.txt") == readFile(expected) ? "same moves" : "other moves";
}

std::vector<Case> cases(const fs::path& examples) {
    // Captured by value where a row needs it, since the rows are run after this function has
    // returned.
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE;
    std::vector<Case> table = {
        {"missing map", "File not found.",
         [](auto& c) { return runSmall(c.folder / "none.txt", c.folder / "a.txt"); }},
        {"map in a missing folder", "Invalid filename.",
         [](auto& c) { return runSmall(c.folder / "none" / "map.txt", c.folder / "a.txt"); }},
        {"move file in a missing folder", "Invalid filename.",
         [](auto& c) { return runSmallIn(c, c.folder / "map.txt", c.folder / "none" / "a.txt"); }},
        {"map on a drive that does not exist", "File not found.", missingDrive},
        // The map is told by the file itself, whatever its name.
        {"move file another name of the map (a hard link)",
         "Soubor s trasou nesmí být soubor mapy.",
         [](auto& c) {
             // The link needs an existing file, so the map is written here and runSmall is called
             // directly. The two paths differ in text and yet lead to the same file.
             writeFile(c.folder / "map.txt", kSmallMap);
             if (!CreateHardLinkW((c.folder / "link.txt").c_str(), (c.folder / "map.txt").c_str(),
                                  nullptr))
                 throw Skip{"no hard link: " + shown(GetLastError())};
             return runSmall(c.folder / "map.txt", c.folder / "link.txt");
         }},
        {"move file the map in other letters", "Soubor s trasou nesmí být soubor mapy.",
         [](auto& c) { return runSmallIn(c, c.folder / "map.txt", c.folder / "MAP.TXT"); }},
        {"named pipe without a server as the map", "File not found.",
         [](auto& c) { return runSmall(L"\\\\.\\pipe\\trasa-none", c.folder / "a.txt"); }},
        {"named pipe as the map", "File access denied.", namedPipeAsMap},
        {"folder as the map", "File access denied.",
         [](auto& c) { return runSmall(c.folder, c.folder / "a.txt"); }},
        {"folder as the move file", "File access denied.",
         [](auto& c) { return runSmallIn(c, c.folder / "map.txt", c.folder); }},
        {"read-only move file", "File access denied.", readOnlyMoveFile},
        {"invalid name as the map", "I/O error 123.",
         [](auto& c) { return runSmall(c.folder / "a<b.txt", c.folder / "a.txt"); }},
        {"invalid name as the move file", "I/O error 123.",
         [](auto& c) { return runSmallIn(c, c.folder / "map.txt", c.folder / "a<b.txt"); }},
        {"map held open without sharing", "I/O error 32.",
         [](auto& c) { return runWhileHeld(c, true, GENERIC_READ, 0); }},
        {"move file held open without sharing", "I/O error 32.",
         [](auto& c) { return runWhileHeld(c, false, GENERIC_READ, 0); }},
        {"map read by another program that shares reading", "4 x 2",
         [](auto& c) { return runWhileHeld(c, true, GENERIC_READ, FILE_SHARE_READ); }},
        {"map written by another program", "I/O error 32.",
         [all](auto& c) { return runWhileHeld(c, true, GENERIC_WRITE, all); }},
        // The complete move file cannot take the place of a file that is open.
        {"move file read by another program that shares writing", "File access denied.",
         [all](auto& c) { return runWhileHeld(c, false, GENERIC_READ, all); }},
        {"move file read by another program that shares only reading", "I/O error 32.",
         [](auto& c) { return runWhileHeld(c, false, GENERIC_READ, FILE_SHARE_READ); }},
        {"map being read: others may read it", "opens",
         [](auto& c) { return openedDuringReading(c, GENERIC_READ); }},
        {"map being read: others may not write it", "I/O error 32.",
         [](auto& c) { return openedDuringReading(c, GENERIC_WRITE); }},
        {"move file being written: others read the old one until it is complete",
         "old, then the moves", readDuringWriting},
        {"disk full while writing the moves", "I/O error 112., the file holds old, the drive a.txt",
         fullDisk},
        {"new move file: not hidden", "4 x 2: a.txt map.txt",
         [](auto& c) { return replacedMoveFile(c, 0); }},
        {"hidden move file: replaced, still hidden", "4 x 2: a.txt (hidden) map.txt",
         [](auto& c) { return replacedMoveFile(c, FILE_ATTRIBUTE_HIDDEN); }},
        {"move file being written: the new one hidden beside it",
         ".trasa-… (hidden) a.txt, then a.txt", hiddenWhileWriting},
        {"NUL as the map", "0 x 0", [](auto& c) { return runSmall(L"NUL", c.folder / "a.txt"); }},
        {"nul.txt in a folder as the map", "0 x 0",
         [](auto& c) { return runSmall(c.folder / "nul.txt", c.folder / "a.txt"); }},
        {"NUL as the move file", "4 x 2",
         [](auto& c) {
             writeFile(c.folder / "map.txt", kSmallMap);
             // run() and not runSmall(): NUL keeps nothing, so reading the moves back would give
             // an empty text and never match.
             return run(c.folder / "map.txt", L"NUL");
         }},
        {"Unicode names of the map and the move file", "4 x 2",
         [](auto& c) {
             writeFile(c.folder / L"mapa_ř_日本.txt", kSmallMap);
             return runSmall(c.folder / L"mapa_ř_日本.txt", c.folder / L"tahy_ř_日本.txt");
         }},
    };
    for (const wchar_t* device :
         {L"CON", L"aux.txt", L"COM1", L"lpt1.log", L"Prn", L"CONIN$", L"\\\\.\\COM2"}) {
        // The captured pointer leads to a string literal, which lives as long as the program, so
        // the row may keep it.
        table.push_back({utf8(device) + " as the map", "File access denied.",
                         [device](auto& c) { return runSmall(device, c.folder / "a.txt"); }});
    }
    table.push_back({"device name in a folder as the map", "File access denied.",
                     [](auto& c) { return runSmall(c.folder / "aux", c.folder / "a.txt"); }});

    std::vector<fs::path> maps;
    std::error_code error;
    // With the error code, a folder that cannot be read gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(examples, error)) {
        const std::wstring name = entry.path().filename().wstring();
        // The hyphen test leaves out the files of expected moves, so mapa1.txt is taken and
        // mapa1-tahy.txt is not.
        if (name.starts_with(L"mapa") && name.ends_with(L".txt") && name.find(L'-') == name.npos)
            maps.push_back(entry.path());
    }
    std::sort(maps.begin(), maps.end());
    // "none" can't equal "found", so this row fails on purpose: a wrong examples folder must not
    // look like a successful run.
    if (maps.empty())
        table.push_back({"example maps in " + utf8(examples.wstring()), "found",
                         [](auto&) { return std::string("none"); }});
    for (const fs::path& map : maps) {
        // The expected moves lie beside the map: mapa1.txt goes with mapa1-tahy.txt.
        const fs::path expected = map.parent_path() / (map.stem().wstring() + L"-tahy.txt");
        table.push_back({"example " + utf8(map.filename().wstring()), "same moves",
                         [map, expected](auto& c) { return example(map, expected, c); }});
    }
    return table;
}

std::wstring tempFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // GetTempPathW returns a path that ends in a backslash, so the name can follow directly. The
    // process id separates runs that go on at the same time.
    return std::wstring(base, length) + L"trasa-windows-test-" +
           std::to_wstring(GetCurrentProcessId());
}

// One case on a thread of its own, so that a case that never returns is reported as such.
struct Attempt {
    // Points into the table of runCases, which must therefore stay alive and unchanged while the
    // thread runs.
    const Case* row;
    Context context;
    std::string outcome;
    std::optional<std::string> skipped;
};

// Exceptions are turned into results here, because one that left the thread function would end the
// whole program. Skip is not a std::exception and so has its own handler.
DWORD WINAPI runAttempt(void* data) {
    Attempt& attempt = *static_cast<Attempt*>(data);
    try {
        attempt.outcome = attempt.row->run(attempt.context);
    } catch (const Skip& skip) {
        attempt.skipped = skip.reason;
    } catch (const std::exception& failure) {
        attempt.outcome = std::string("failed: ") + failure.what();
    }
    return 0;
}

int runCases(const fs::path& examples, const fs::path& fullDisk) {
    const fs::path root = tempFolder();
    int failed = 0;
    int skipped = 0;
    const std::vector<Case> table = cases(examples);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Case& row = table[i];
        // Allocated on its own so that it can outlive this pass of the loop when its thread does
        // not finish.
        auto attempt = std::make_unique<Attempt>(
            Attempt{&row, {examples, fullDisk, root / std::to_wstring(i)}, {}, {}});
        std::error_code error;
        // The error is not examined here; a case that then cannot create its files reports that
        // itself through writeFile.
        fs::create_directories(attempt->context.folder, error);
        const HANDLE thread = CreateThread(nullptr, 0, runAttempt, attempt.get(), 0, nullptr);
        // Without a thread the case still runs, on this one and without the time limit.
        if (thread == nullptr)
            runAttempt(attempt.get());
        else if (WaitForSingleObject(thread, kWaitMs) == WAIT_OBJECT_0)
            CloseHandle(thread);
        else
            // The thread still uses its attempt; the end of the process ends both.
            attempt.release();
        // An empty pointer here means that the attempt was given up to a thread still running, so
        // its outcome must not be read.
        const std::string outcome =
            attempt ? attempt->outcome
                    : "no answer within " + std::to_string(kWaitMs / 1000) + " s";
        // Checked first, since a skipped case leaves its outcome empty and would otherwise be
        // reported as a failure.
        if (attempt && attempt->skipped) {
            std::printf("%s: skipped: %s\n", row.name.c_str(), attempt->skipped->c_str());
            ++skipped;
        } else if (outcome == row.expected) {
            std::printf("%s: ok (%s)\n", row.name.c_str(), outcome.c_str());
        } else {
            std::printf("%s: FAIL: %s, expected %s\n", row.name.c_str(), outcome.c_str(),
                        row.expected.c_str());
            ++failed;
        }
        // Flushed after each case, so the finished lines are already out if a later case brings
        // the process down.
        std::fflush(stdout);
    }
    std::error_code error;
    // With the error code, files still held by a stuck case do not turn the cleanup into an
    // exception.
    fs::remove_all(root, error);
    std::printf("%zu cases, %d failed, %d skipped\n", table.size(), failed, skipped);
    return failed == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view mode = argc > 1 ? argv[1] : L"";
    // Six arguments: the program, --hold, the file, the access, the sharing and the common part of
    // the event names.
    if (mode == L"--hold" && argc == 6)
        return hold(argv[2], std::wcstoul(argv[3], nullptr, 10), std::wcstoul(argv[4], nullptr, 10),
                    argv[5]);
    // The last test sends an incomplete --hold call or an unknown option to the usage text instead
    // of taking it for the examples folder.
    if (argc < 2 || argc > 3 || mode.starts_with(L"--")) {
        std::fprintf(stderr, "usage: trasa_windows_test EXAMPLES [FULL_DISK]\n");
        // Differs from the 1 of a failed case, so a caller can tell a wrong call from a failed
        // test.
        return 2;
    }
    return runCases(argv[1], argc == 3 ? fs::path(argv[2]) : fs::path());
}
