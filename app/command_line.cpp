#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace trasa {

namespace {

CommandLine usageError(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    const QCommandLineOption batchOption(QStringLiteral("batch"));
    const QCommandLineOption pictureOption(QStringLiteral("picture"), QString(),
                                           QStringLiteral("OBRÁZEK"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringLiteral("version"));
    QCommandLineParser parser;
    parser.addOptions({batchOption, pictureOption, helpOption, versionOption});
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? QStringLiteral("Volba --picture potřebuje název souboru")
                              : QStringLiteral("Neznámá volba: ") + unknown.first());
    }

    CommandLine line;
    if (parser.isSet(helpOption)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(versionOption)) {
        line.action = CommandLine::Action::Version;
        return line;
    }

    const QStringList files = parser.positionalArguments();
    const bool batch = parser.isSet(batchOption);
    if (batch && files.size() != 2)
        return usageError(QStringLiteral("--batch potřebuje soubor mapy a soubor s trasou"));
    if (!batch && files.size() > 2)
        return usageError(QStringLiteral("Nejvýše dva soubory: mapa a soubor s trasou"));
    if (!batch && parser.isSet(pictureOption))
        return usageError(QStringLiteral("--picture patří jen k --batch"));
    line.picture = parser.value(pictureOption);
    if (files.contains(QString()) || (parser.isSet(pictureOption) && line.picture.isEmpty()))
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
        "  trasa --help\n"
        "  trasa --version\n"
        "\n"
        "Bez argumentů otevře okna. MAPA a TAHY v nich nastaví soubor mapy a soubor\n"
        "s trasou (k TAHY se přidá \".txt\", pokud jím nekončí); spustí se až tlačítkem Start.\n"
        "\n"
        "Volby:\n"
        "  --batch              jeden běh bez oken a bez displeje: přečte MAPA, vypíše\n"
        "                       rozměr mapy, zapíše tahy do souboru TAHY (přesně tohoto jména)\n"
        "                       a vypíše, zda trasa došla do cíle\n"
        "  --picture OBRÁZEK    s --batch uloží také obrázek mapy (600 × 600) jako PNG\n"
        "  -h, --help           vypíše tuto nápovědu\n"
        "  --version            vypíše verzi programu\n"
        "\n"
        "Každý běh čte mapu znovu do prázdné mřížky.\n"
        "\n"
        "Návratový kód: 0 trasa došla do cíle; 1 chyba při běhu (její text jde na standardní\n"
        "chybový výstup); 2 chybné použití; 3 běh proběhl a zapsal své soubory, ale trasa\n"
        "do cíle nedošla.\n");
}

} // namespace trasa
