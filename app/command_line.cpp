/*
 * Turns the argument list into one CommandLine in two stages. The first walks the arguments and
 * collects what was given into a Given, looking options up in kOptions, whose entries say where a
 * value may stand; it ends at the first option it cannot take. The second judges the combination
 * in a fixed order, with help and version ahead of the other checks, and gives either an action
 * with its files or a UsageError with a Czech message. Nothing is printed and no file is opened
 * here, so the caller acts on the result. The help and version texts are built here too.
 */
#include "command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace trasa {

namespace {

// Spellings of one option share a meaning, as -h and --help do. Qt's options all share Qt, since
// they are collected and passed on without being interpreted.
enum class Meaning { Batch, Picture, Help, Version, Qt, Out, Pictures, Jobs, Json };

enum class Value {
    None,
    Next,           // in the next argument
    NextOrJoined,   // in the next argument or after "=" in the same one
    NextOrAttached, // a short option's: in the next argument or right after it, as in "-j4"
};

struct Option {
    std::string_view name; // with its dashes
    Meaning meaning;
    Value value;
    // It follows "potřebuje" in the message, so it stands in the accusative: "Volba --out
    // potřebuje složku".
    const char* valueName = "hodnotu"; // what the value is, for a message
};

// Qt's own options are taken with one dash or two, as Qt itself takes them.
constexpr Option kOptions[] = {
    {"--batch", Meaning::Batch, Value::None},
    {"--picture", Meaning::Picture, Value::NextOrJoined, "název souboru"},
    {"-h", Meaning::Help, Value::None},
    {"--help", Meaning::Help, Value::None},
    {"--version", Meaning::Version, Value::None},
    {"--out", Meaning::Out, Value::NextOrJoined, "složku"},
    {"--pictures", Meaning::Pictures, Value::None},
    {"-j", Meaning::Jobs, Value::NextOrAttached, "počet"},
    {"--jobs", Meaning::Jobs, Value::NextOrJoined, "počet"},
    {"--json", Meaning::Json, Value::None},
    {"-platform", Meaning::Qt, Value::Next},
    {"-platformpluginpath", Meaning::Qt, Value::Next},
    {"-platformtheme", Meaning::Qt, Value::Next},
    {"-plugin", Meaning::Qt, Value::Next},
    {"-display", Meaning::Qt, Value::Next},
    {"-geometry", Meaning::Qt, Value::Next},
    {"-qwindowgeometry", Meaning::Qt, Value::Next},
    {"-qwindowicon", Meaning::Qt, Value::Next},
    {"-qwindowtitle", Meaning::Qt, Value::Next},
    {"-session", Meaning::Qt, Value::Next},
    {"-style", Meaning::Qt, Value::NextOrJoined},
    {"-stylesheet", Meaning::Qt, Value::NextOrJoined},
    {"-reverse", Meaning::Qt, Value::None},
    {"-widgetcount", Meaning::Qt, Value::None},
};

// A short option that takes its value right after it, as in "-j4"; null when there is none.
const Option* attachedOption(const Argument& argument) {
    // The caller has seen the leading dash. A bare "-j" is too short and "--jobs" has a second
    // dash, so both are left to findOption; "-j4" goes on to the table.
    if (argument.size() <= 2 || argument[1] == '-')
        return nullptr;
    for (const Option& option : kOptions) {
        // The letter after the dash decides, so a new NextOrAttached entry needs a one-letter name
        // that no other such entry uses.
        if (option.value == Value::NextOrAttached && argument[1] == option.name[1])
            return &option;
    }
    return nullptr;
}

// Looks up a name already cut off before its "=". The result points into the static table and is
// null for an unknown name.
const Option* findOption(const QString& name) {
    const auto matches = [&name](const Option& option) {
        const QString known =
            QString::fromLatin1(option.name.data(), static_cast<qsizetype>(option.name.size()));
        // For Qt's options one more dash is put before the table's name, so "--style" matches
        // "-style". The program's own names must match exactly: "-batch" is unknown.
        return name == known || (option.meaning == Meaning::Qt && name == u'-' + known);
    };
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions), matches);
    return found == std::end(kOptions) ? nullptr : found;
}

// The other fields keep their defaults, so nothing collected before the error reaches the caller.
CommandLine usageError(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

// Everything given, before the combination is judged.
struct Given {
    bool batch = false;
    bool help = false;
    bool version = false;
    // An optional tells an option that was not given from one given an empty name, as in
    // "--picture=", which is refused later.
    std::optional<std::filesystem::path> picture;
    std::vector<std::filesystem::path> files;
    std::vector<QtOption> qtOptions;
    QString firstQtOption; // as typed
    // Many maps.
    std::optional<std::filesystem::path> outDir;
    bool pictures = false;
    // Kept as typed until manyMaps turns it into a number, so that a wrong combination is reported
    // before a wrong number.
    std::optional<Argument> jobs;
    QString jobsOption; // as typed
    bool json = false;
};

// Takes the option in arguments[i], and its value; returns an error, or nothing.
std::optional<QString> takeOption(const std::vector<Argument>& arguments, std::size_t& i,
                                  Given& given) {
    // This reference stays on the option itself even after i has moved on to its value.
    const Argument& argument = arguments[i];
    // Without "=" this is npos, and substr(0, npos) below then gives the whole argument as the
    // name.
    std::size_t equals = argument.find('=');
    const Option* option = attachedOption(argument);
    // An attached value has no separator, so the name is taken to end after two characters: "-j4"
    // splits into "-j" and "4".
    if (option)
        equals = 2;
    else
        option = findOption(argumentText(argument.substr(0, equals)));
    if (!option)
        return QStringLiteral("Neznámá volba %1").arg(argumentText(argument));
    const QString shown = argumentText(argument.substr(0, equals));

    std::optional<Argument> value;
    // The value begins right at the split here, with no "=" to skip. A separate "-j 4" has npos
    // and goes to the last branch instead.
    if (option->value == Value::NextOrAttached && equals != Argument::npos) {
        value = argument.substr(equals);
    } else if (equals != Argument::npos) {
        if (option->value == Value::None)
            return QStringLiteral("Volba %1 nemá hodnotu: %2").arg(shown, argumentText(argument));
        if (option->value == Value::Next)
            return QStringLiteral("Volba %1 má hodnotu v dalším argumentu, ne za „=“: %2")
                .arg(shown, argumentText(argument));
        // Skips the "=" itself: in "--jobs=4" it is at index 6 and the value starts at 7. Nothing
        // after it gives an empty value, not a missing one.
        value = argument.substr(equals + 1);
    } else if (option->value != Value::None) {
        // The next argument is taken whatever it looks like, so "--out --json" names a folder
        // "--json". Moving i past it keeps the caller's loop from reading it again as a file or an
        // option.
        if (i + 1 == arguments.size())
            return QStringLiteral("Volba %1 potřebuje %2")
                .arg(shown, QString::fromUtf8(option->valueName));
        value = arguments[++i];
    }

    // Picture, Out and Jobs read *value without a check. That holds because their table entries
    // all ask for a value, and a missing one has already returned an error.
    switch (option->meaning) {
    case Meaning::Batch:
        given.batch = true;
        break;
    case Meaning::Help:
        given.help = true;
        break;
    case Meaning::Version:
        given.version = true;
        break;
    case Meaning::Picture:
        // A second value would silently replace the first, so a repeat is an error here and for
        // --out and the jobs option. Repeating a plain flag changes nothing.
        if (given.picture)
            return QStringLiteral("Volba %1 je zadána víckrát").arg(shown);
        given.picture = std::filesystem::path(*value);
        break;
    case Meaning::Out:
        if (given.outDir)
            return QStringLiteral("Volba %1 je zadána víckrát").arg(shown);
        given.outDir = std::filesystem::path(*value);
        break;
    case Meaning::Pictures:
        given.pictures = true;
        break;
    case Meaning::Jobs:
        if (given.jobs)
            return QStringLiteral("Volba %1 je zadána víckrát").arg(shown);
        given.jobs = *value;
        given.jobsOption = shown;
        break;
    case Meaning::Json:
        given.json = true;
        break;
    case Meaning::Qt:
        if (given.firstQtOption.isEmpty())
            given.firstQtOption = shown;
        // With "-style=fusion" the argument already carries its value, so none is stored beside
        // it; otherwise Qt would get it twice. "-style fusion" is stored as an option and a value.
        given.qtOptions.push_back({argument, equals == Argument::npos ? value : std::nullopt});
        break;
    }
    return std::nullopt;
}

// A lone "-" and an empty argument are not options. Both go to the files, where the empty one is
// refused later.
bool isOption(const Argument& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// --batch --out DIR [--pictures] [-j N] MAP...
CommandLine manyMaps(const Given& given) {
    // Runs only when --out was given, which is why outDir is dereferenced below without a check.
    if (!given.batch)
        return usageError(QStringLiteral("--out patří jen k --batch"));
    if (given.picture)
        return usageError(QStringLiteral("S --out se obrázky ukládají volbou --pictures"));
    if (!given.qtOptions.empty())
        return usageError(QStringLiteral("Volba %1 patří jen k oknům").arg(given.firstQtOption));
    if (given.files.empty())
        return usageError(QStringLiteral("--batch --out potřebuje aspoň jeden soubor mapy"));
    const auto empty = [](const std::filesystem::path& file) { return file.empty(); };
    if (given.outDir->empty() || std::any_of(given.files.begin(), given.files.end(), empty))
        return usageError(QStringLiteral("Název souboru nesmí být prázdný"));
    CommandLine line;
    if (given.jobs) {
        bool number = false;
        line.jobs = argumentText(*given.jobs).toInt(&number);
        // toInt reports failure for "4x" and for a number too large for int. Refusing 0 keeps it
        // free to mean "not given" in CommandLine.
        if (!number || line.jobs < 1)
            return usageError(QStringLiteral("%1 potřebuje kladný počet: %2")
                                  .arg(given.jobsOption, argumentText(*given.jobs)));
    }
    line.action = CommandLine::Action::ManyMaps;
    line.maps = given.files;
    line.outDir = *given.outDir;
    line.pictures = given.pictures;
    line.json = given.json;
    return line;
}

} // namespace

CommandLine parseCommandLine(const std::vector<Argument>& arguments) {
    Given given;
    bool optionsEnded = false;
    // Index 0 is the program's name. With nothing after it the loop does not run and the result is
    // the Windows action with no files.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        // This constructor makes "--" in either character type. The first one is dropped and ends
        // the options, so "-- -a.txt" names the file "-a.txt"; a second "--" is a file name.
        if (!optionsEnded && argument == Argument(2, '-')) {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            // An option that cannot be taken wins even over --help, because it returns before the
            // combination is judged.
            if (const std::optional<QString> error = takeOption(arguments, i, given))
                return usageError(*error);
        } else {
            given.files.emplace_back(argument);
        }
    }

    CommandLine line;
    // Help comes before version, and both before the checks below, so "--help --json" shows the
    // help instead of an error.
    if (given.help) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (given.version) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // From here on --out was not given, so the options that need it can be refused outright.
    if (given.outDir)
        return manyMaps(given);
    if (given.pictures || given.jobs)
        return usageError(QStringLiteral("--pictures a -j patří jen k --batch --out"));
    if (given.json && !given.batch)
        return usageError(QStringLiteral("--json patří jen k --batch"));
    const std::size_t files = given.files.size();
    // A single batch run needs exactly the map and the moves file; the windows take none, one or
    // both.
    if (given.batch && files != 2)
        return usageError(QStringLiteral("--batch potřebuje soubor mapy a soubor s trasou"));
    if (given.batch && !given.qtOptions.empty())
        return usageError(QStringLiteral("Volba %1 patří jen k oknům").arg(given.firstQtOption));
    if (!given.batch && files > 2)
        return usageError(QStringLiteral("Nejvýše dva soubory: mapa a soubor s trasou"));
    if (!given.batch && given.picture)
        return usageError(QStringLiteral("--picture patří jen k --batch"));
    const auto empty = [](const std::filesystem::path& file) { return file.empty(); };
    // CommandLine uses an empty path for "not given", so an empty name let through would look like
    // a missing one.
    if (std::any_of(given.files.begin(), given.files.end(), empty) ||
        (given.picture && given.picture->empty()))
        return usageError(QStringLiteral("Název souboru nesmí být prázdný"));

    line.action = given.batch ? CommandLine::Action::Batch : CommandLine::Action::Windows;
    if (files > 0)
        line.map = given.files[0];
    if (files > 1)
        line.moves = given.files[1];
    line.picture = given.picture.value_or(std::filesystem::path());
    // Empty for a batch run, which has refused Qt's options above.
    line.qtOptions = given.qtOptions;
    line.json = given.json;
    return line;
}

// The options, the JSON fields and the exit codes are written out by hand, so a change to kOptions
// does not show here by itself.
QString usageText() {
    return QStringLiteral(
        "Použití:\n"
        "  trasa [VOLBY QT] [MAPA [TAHY]]\n"
        "  trasa --batch [--json] MAPA TAHY [--picture OBRÁZEK.png]\n"
        "  trasa --batch [--json] --out SLOŽKA [--pictures] [-j N] MAPA...\n"
        "  trasa --help\n"
        "  trasa --version\n"
        "\n"
        "Bez argumentů otevře okna. MAPA a TAHY v nich nastaví soubor mapy a soubor\n"
        "s trasou (k TAHY se přidá \".txt\", pokud jím nekončí); běh spustí až Start.\n"
        "Okna berou i volby Qt, například -platform, -style nebo -display.\n"
        "\n"
        "Volby:\n"
        "  --batch            jeden běh bez oken a bez displeje: přečte MAPA, vypíše\n"
        "                     rozměr mapy, zapíše tahy do souboru TAHY (přesně tohoto\n"
        "                     jména) a vypíše, zda trasa došla do cíle\n"
        "  --picture OBRÁZEK  s --batch uloží také obrázek mapy (600 × 600) jako PNG\n"
        "  --out SLOŽKA       s --batch projede každou MAPA zvlášť jako jediný běh a\n"
        "                     zapíše tahy do SLOŽKA/JMÉNO-tahy.txt (JMÉNO je název mapy\n"
        "                     bez \".txt\"); vypíše řádek za každou mapu v zadaném pořadí;\n"
        "                     chybějící SLOŽKA se vytvoří i s nadřazenými složkami\n"
        "  --pictures         s --out uloží také obrázky do SLOŽKA/JMÉNO.png\n"
        "  -j N, --jobs=N     s --out nejvýše N map najednou (jinak jedna na jádro)\n"
        "  --json             s --batch vypíše místo českých řádků za každou mapu jeden\n"
        "                     objekt JSON na řádek: map, width, rows, moves, goalReached,\n"
        "                     end (row, column), undriven, report, findings (line,\n"
        "                     column, text), status, error\n"
        "  -h, --help         vypíše tuto nápovědu\n"
        "  --version          vypíše verzi programu\n"
        "\n"
        "Každý běh čte mapu znovu do prázdné mřížky.\n"
        "Chyby v mapě vypíše na chybový výstup: MAPA:ŘÁDEK:SLOUPEC: varování: TEXT\n"
        "\n"
        "Návratový kód: 0 trasa došla do cíle; 1 chyba při běhu (\"trasa: SOUBOR: text\n"
        "chyby\" na standardním chybovém výstupu) nebo při zápisu na standardní výstup;\n"
        "2 chybné použití; 3 běh proběhl a zapsal své soubory, ale trasa do cíle nedošla.\n"
        "S --out platí nejhorší kód ze všech map: 1 před 3 před 0.\n");
}

// TRASA_VERSION is joined with its neighbours at compile time, so it must be defined as a quoted
// string literal.
QString versionText() {
    return QStringLiteral("trasa " TRASA_VERSION "\n"
                          "Copyright © 2026 Trasa maintainers\n"
                          "Licence MIT <https://opensource.org/licenses/MIT>.\n"
                          "Toto je svobodný software: smíte jej měnit a šířit.\n"
                          "Není poskytována ŽÁDNÁ ZÁRUKA v rozsahu, který povoluje zákon.\n");
}

} // namespace trasa
