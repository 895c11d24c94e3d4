#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace trasa {

namespace {

const QString kBatch = QStringLiteral("batch");
const QString kPicture = QStringLiteral("picture");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kOut = QStringLiteral("out");
const QString kPictures = QStringLiteral("pictures");
const QString kJobs = QStringLiteral("j");

CommandLine usageError(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

// --batch --out DIR [--pictures] [-j N] MAP...
CommandLine manyMaps(const QCommandLineParser& parser, const QStringList& files) {
    if (parser.isSet(kPicture))
        return usageError(QStringLiteral("S --out se obrázky ukládají volbou --pictures"));
    if (files.isEmpty())
        return usageError(QStringLiteral("--batch --out potřebuje aspoň jeden soubor mapy"));
    CommandLine line;
    line.outDir = parser.value(kOut);
    if (files.contains(QString()) || line.outDir.isEmpty())
        return usageError(QStringLiteral("Název souboru nesmí být prázdný"));
    if (parser.isSet(kJobs)) {
        bool number = false;
        line.jobs = parser.value(kJobs).toInt(&number);
        if (!number || line.jobs < 1)
            return usageError(QStringLiteral("-j potřebuje kladný počet"));
    }
    line.action = CommandLine::Action::ManyMaps;
    line.maps = files;
    line.pictures = parser.isSet(kPictures);
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOptions({
        QCommandLineOption(kBatch),
        QCommandLineOption(kPicture, QString(), QStringLiteral("OBRÁZEK")),
        QCommandLineOption(QStringList{QStringLiteral("h"), kHelp}),
        QCommandLineOption(kVersion),
        QCommandLineOption(kOut, QString(), QStringLiteral("SLOŽKA")),
        QCommandLineOption(kPictures),
        QCommandLineOption(kJobs, QString(), QStringLiteral("N")),
    });
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? QStringLiteral("Volby --picture, --out a -j potřebují hodnotu")
                              : QStringLiteral("Neznámá volba: ") + unknown.first());
    }

    CommandLine line;
    if (parser.isSet(kHelp)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(kVersion)) {
        line.action = CommandLine::Action::Version;
        return line;
    }

    const QStringList files = parser.positionalArguments();
    const bool batch = parser.isSet(kBatch);
    if (batch && parser.isSet(kOut))
        return manyMaps(parser, files);
    if (parser.isSet(kOut) || parser.isSet(kPictures) || parser.isSet(kJobs))
        return usageError(QStringLiteral("--out, --pictures a -j patří jen k --batch --out"));
    if (batch && files.size() != 2)
        return usageError(QStringLiteral("--batch potřebuje soubor mapy a soubor s trasou"));
    if (!batch && files.size() > 2)
        return usageError(QStringLiteral("Nejvýše dva soubory: mapa a soubor s trasou"));
    if (!batch && parser.isSet(kPicture))
        return usageError(QStringLiteral("--picture patří jen k --batch"));
    line.picture = parser.value(kPicture);
    if (files.contains(QString()) || (parser.isSet(kPicture) && line.picture.isEmpty()))
        return usageError(QStringLiteral("Název souboru nesmí být prázdný"));

    line.action = batch ? CommandLine::Action::Batch : CommandLine::Action::Windows;
    line.map = files.value(0);
    line.moves = files.value(1);
    return line;
}

QString usageText() {
    return QStringLiteral(
        "Použití:\n"
        "  trasa [MAPA [TAHY]]\n"
        "  trasa --batch MAPA TAHY [--picture OBRÁZEK.png]\n"
        "  trasa --batch --out SLOŽKA [--pictures] [-j N] MAPA...\n"
        "  trasa --help\n"
        "  trasa --version\n"
        "\n"
        "Bez argumentů otevře okna. MAPA a TAHY v nich nastaví soubor mapy a soubor\n"
        "s trasou (k TAHY se přidá \".txt\", pokud jím nekončí); spustí se až tlačítkem Start.\n"
        "\n"
        "Volby:\n"
        "  --batch              jeden běh bez oken a bez displeje: přečte MAPA, vypíše\n"
        "                       rozměr mapy a zapíše tahy do souboru TAHY (přesně tohoto jména)\n"
        "  --picture OBRÁZEK    s --batch uloží také obrázek mapy (600 × 600) jako PNG\n"
        "  --out SLOŽKA         s --batch projede každou MAPA zvlášť, jako by byla jediná, a\n"
        "                       zapíše tahy do SLOŽKA/<jméno>-tahy.txt, kde <jméno> je název\n"
        "                       mapy bez \".txt\"; na výstup vypíše řádek za každou mapu\n"
        "  --pictures           s --out uloží také obrázky do SLOŽKA/<jméno>.png\n"
        "  -j N                 s --out nejvýše N map najednou (jinak tolik, kolik má\n"
        "                       počítač jader)\n"
        "  -h, --help           vypíše tuto nápovědu\n"
        "  --version            vypíše verzi programu\n"
        "\n"
        "Návratový kód: 0 úspěch; 1 chyba při běhu (její text jde na standardní chybový\n"
        "výstup); 2 chybné použití. S --out platí nejhorší kód ze všech map.\n");
}

} // namespace trasa
