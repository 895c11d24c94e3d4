#include "map_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace trasa {

namespace {

using Kind = MapFinding::Kind;

// What the checks know of a cell beside what the grid holds now.
enum Flag : std::uint16_t {
    Entered = 1, // a step of the trace entered it
    EnteredGoal = 2,
    CutCorner = 4, // a corner of a diagonal step of the trace
    Grouped = 8,   // already counted in a piece of route
};

// Made at the first mark, since most maps need none.
class Flags {
public:
    bool has(Position p, Flag flag) const {
        return !flags_.empty() && (flags_[index(p)] & flag) != 0;
    }
    void set(Position p, Flag flag) {
        if (flags_.empty())
            flags_.resize(static_cast<std::size_t>(kGridSize) * kGridSize);
        if (Grid::contains(p))
            flags_[index(p)] |= flag;
    }

private:
    static std::size_t index(Position p) {
        return static_cast<std::size_t>(p.y) * kGridSize + static_cast<std::size_t>(p.x);
    }
    // Not bytes: a store through a byte may alias anything, which makes the compiler load the
    // loops' bounds again after each one.
    std::vector<std::uint16_t> flags_;
};

// A letter that the map's author may have meant as the upper-case code.
struct LowerCase {
    char letter;
    Kind kind;
    const char* meant;
};

constexpr std::array kLowerCase{
    LowerCase{'s', Kind::LowerCaseStart, "start"},
    LowerCase{'c', Kind::LowerCaseGoal, "cíl"},
    LowerCase{'x', Kind::LowerCaseNoRoad, "X"},
};

std::size_t lowerCaseIndex(char letter) {
    std::size_t i = 0;
    while (kLowerCase[i].letter != letter)
        ++i;
    return i;
}

// The bytes the scan of the cells looks at one by one; most cells are none of them.
constexpr std::array<bool, 256> kLooked = [] {
    std::array<bool, 256> looked{};
    for (const char c : {code::Start, code::Goal, code::Route, '\t', 's', 'c', 'x'})
        looked[static_cast<unsigned char>(c)] = true;
    for (std::size_t byte = 0x80; byte < looked.size(); ++byte)
        looked[byte] = true;
    return looked;
}();

bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence of 2 to 4 bytes at the start of `bytes`, or 0: no
// overlong form, no surrogate, nothing above U+10FFFF.
std::size_t utf8Length(std::string_view bytes) {
    if (bytes.size() < 2)
        return 0;
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || !continuation(at(1), low, high))
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!continuation(at(i)))
            return 0;
    }
    return length;
}

std::string number(int n) {
    return std::to_string(n);
}

class Checker {
public:
    Checker(const Grid& grid, const MapInfo& map, const Trace& trace)
        : grid_(grid), map_(map), trace_(trace) {}

    std::vector<MapFinding> run() {
        checkLines();
        checkCells();
        // Every cell the trace entered holds a mark now, so only more marks than that mean
        // marks drawn in the map; the cells are looked at one by one only then.
        const int goalEntries = trace_.goalReached ? 1 : 0;
        const int entered = static_cast<int>(trace_.cells.size()) - 1 - goalEntries;
        if (drivenMarks_ > entered || goalEntryMarks_ > goalEntries) {
            markEntered();
            checkMarks();
        }
        if (map_.start != Position{}) {
            if (!trace_.goalReached)
                add(trace_.end, Kind::RouteEnd, "trasa tu končí a vedle není cíl C");
            if (!routeLeft_.empty()) {
                markCutCorners();
                checkPieces();
            }
        }
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const MapFinding& a, const MapFinding& b) {
                             return std::pair(a.line, a.column) < std::pair(b.line, b.column);
                         });
        return std::move(findings_);
    }

private:
    int lengthOf(int y) const {
        return y >= 1 && y <= map_.rows ? map_.lineLengths[static_cast<std::size_t>(y - 1)] : 0;
    }
    bool inMap(Position p) const { return p.x >= 1 && p.x <= lengthOf(p.y); }

    void add(Position at, Kind kind, std::string text) {
        findings_.push_back({at.y, at.x, kind, std::move(text)});
    }

    void checkLines() {
        const int rows = map_.rows;
        if (rows == 0)
            return;
        const int width = map_.width;
        int longestOther = 0;
        for (int y = 1; y < rows; ++y)
            longestOther = std::max(longestOther, lengthOf(y));
        if (width == 0) {
            if (longestOther > 0)
                add({1, rows}, Kind::EmptyLastLine,
                    "poslední řádek je prázdný: šířka mapy je 0 a obrázek nic neukáže");
            return;
        }
        for (int y = 1; y < rows; ++y) {
            if (const int length = lengthOf(y); length > width)
                add({width + 1, y}, Kind::LineBeyondWidth,
                    "řádek má " + number(length) +
                        " znaků, šířka mapy je ale délka posledního řádku, " + number(width) +
                        ": znaky od sloupce " + number(width + 1) + " obrázek neukáže");
        }
        if (rows > 1 && width > longestOther)
            add({longestOther + 1, rows}, Kind::LastLineLongest,
                "poslední řádek je delší než ostatní (" + number(width) +
                    " znaků, ostatní nejvýš " + number(longestOther) +
                    "): obrázek má prázdné sloupce");
        if (rows > width)
            add({1, width + 1}, Kind::RowsBeyondWidth,
                "mapa má " + number(rows) + " řádků, obrázek ukazuje jen " + number(width) + " × " +
                    number(width) + " buněk: řádky od " + number(width + 1) + " neukáže");
    }

    // The cells the trace entered.
    void markEntered() {
        const std::vector<Position>& cells = trace_.cells;
        const std::size_t count = cells.size();
        const std::size_t goalEntry = trace_.goalReached ? count - 1 : count;
        for (std::size_t i = 1; i < count; ++i)
            flags_.set(cells[i], i == goalEntry ? EnteredGoal : Entered);
    }

    // The corners the trace's diagonal steps cut: this is how it drives a turn.
    void markCutCorners() {
        const std::vector<Position>& cells = trace_.cells;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const Position from = cells[i - 1];
            const Position to = cells[i];
            if (from.x != to.x && from.y != to.y) {
                flags_.set({from.x, to.y}, CutCorner);
                flags_.set({to.x, from.y}, CutCorner);
            }
        }
    }

    void checkCells() {
        int goals = 0;
        std::array<int, kLowerCase.size()> lowerCount{};
        std::array<std::optional<Position>, kLowerCase.size()> lowerFirst;
        int tabs = 0;
        std::optional<Position> firstTab;
        bool utf8Found = false;
        for (int y = 1; y <= map_.rows; ++y) {
            const int length = lengthOf(y);
            for (int x = 1; x <= length; ++x) {
                const Position p{x, y};
                const char c = grid_.at(p);
                drivenMarks_ += c == code::Driven;
                goalEntryMarks_ += c == code::GoalEntry;
                if (!kLooked[static_cast<unsigned char>(c)])
                    continue;
                switch (c) {
                case code::Start:
                    if (p != map_.start)
                        add(p, Kind::OtherStart,
                            "další start S: platí poslední, na řádku " + number(map_.start.y) +
                                ", ve sloupci " + number(map_.start.x));
                    break;
                case code::Goal:
                    ++goals;
                    break;
                case code::Route:
                    routeLeft_.push_back(p);
                    break;
                case '\t':
                    if (tabs++ == 0)
                        firstTab = p;
                    break;
                case 's':
                case 'c':
                case 'x': {
                    const std::size_t i = lowerCaseIndex(c);
                    if (lowerCount[i]++ == 0)
                        lowerFirst[i] = p;
                    break;
                }
                default:
                    if (!utf8Found && static_cast<unsigned char>(c) >= 0x80)
                        utf8Found = checkUtf8(p, length);
                    break;
                }
            }
        }
        if (map_.start == Position{})
            add({1, 1}, Kind::NoStart, "mapa nemá start S");
        // The goal entry was a goal.
        if (goals == 0 && !trace_.goalReached)
            add({1, 1}, Kind::NoGoal, "mapa nemá cíl C");
        for (std::size_t i = 0; i < kLowerCase.size(); ++i) {
            if (lowerFirst[i])
                add(*lowerFirst[i], kLowerCase[i].kind,
                    std::string("„") + kLowerCase[i].letter + "“ není " + kLowerCase[i].meant +
                        ": velká a malá písmena se rozlišují (v mapě " + number(lowerCount[i]) +
                        "×)");
        }
        if (firstTab)
            add(*firstTab, Kind::Tab,
                "tabulátor je jedna buňka mapy (v mapě " + number(tabs) + "×)");
    }

    // The marks of the trace that the map itself holds.
    void checkMarks() {
        for (int y = 1; y <= map_.rows; ++y) {
            const int length = lengthOf(y);
            for (int x = 1; x <= length; ++x) {
                const Position p{x, y};
                const char c = grid_.at(p);
                if (c == code::Driven && !flags_.has(p, Entered))
                    add(p, Kind::DrivenCode, "„N“ se v obrázku kreslí jako projetá trasa");
                else if (c == code::GoalEntry && !flags_.has(p, EnteredGoal))
                    add(p, Kind::GoalEntryCode,
                        "„Q“ se v obrázku kreslí jako místo vstupu do cíle");
            }
        }
    }

    // Whether a UTF-8 character starts at `p`, whose line has `length` bytes.
    bool checkUtf8(Position p, int length) {
        std::array<char, 4> bytes{};
        const std::size_t available = static_cast<std::size_t>(std::min(4, length - p.x + 1));
        for (std::size_t i = 0; i < available; ++i)
            bytes[i] = grid_.at({p.x + static_cast<int>(i), p.y});
        const std::size_t size = utf8Length({bytes.data(), available});
        if (size == 0)
            return false;
        add(p, Kind::Utf8,
            "soubor vypadá jako UTF-8, mapa se ale čte jako Windows-1250: „" +
                std::string(bytes.data(), size) + "“ tu zabírá " + number(static_cast<int>(size)) +
                " buňky");
        return true;
    }

    bool undriven(Position p) const {
        return inMap(p) && grid_.at(p) == code::Route && !flags_.has(p, CutCorner) &&
               !flags_.has(p, Grouped);
    }

    // Groups of route cells left undriven, joined through their eight neighbours; each is
    // reported at its first cell in reading order.
    void checkPieces() {
        std::vector<Position> toVisit;
        for (const Position first : routeLeft_) {
            if (!undriven(first))
                continue;
            int size = 0;
            flags_.set(first, Grouped);
            toVisit.push_back(first);
            while (!toVisit.empty()) {
                const Position p = toVisit.back();
                toVisit.pop_back();
                ++size;
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const Position next{p.x + dx, p.y + dy};
                        if (undriven(next)) {
                            flags_.set(next, Grouped);
                            toVisit.push_back(next);
                        }
                    }
                }
            }
            add(first, Kind::UndrivenPiece,
                "neprojetý úsek trasy: " + number(size) + " buněk (odbočka nebo samostatný úsek)");
        }
    }

    const Grid& grid_;
    const MapInfo& map_;
    const Trace& trace_;
    Flags flags_;
    int drivenMarks_ = 0;             // "N" in the map's lines
    int goalEntryMarks_ = 0;          // "Q" in the map's lines
    std::vector<Position> routeLeft_; // the route cells the trace did not enter, in reading order
    std::vector<MapFinding> findings_;
};

} // namespace

std::vector<MapFinding> checkMap(const Grid& grid, const MapInfo& map, const Trace& trace) {
    return Checker(grid, map, trace).run();
}

} // namespace trasa
