#include "batch.h"
#include "command_line.h"
#include "many_maps.h"
#include "os_file.h"
#include "window_library.h"

#include <QCoreApplication>

#include <iostream>

namespace trasa {

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int usageError(const QString& error) {
    std::cerr << "trasa: " << error.toStdString() << "\n\n" << usageText().toStdString();
    return 2;
}

int batchManyMaps(int argc, char* argv[], const CommandLine& line) {
    const QCoreApplication application(argc, argv);
    const ManyMaps job{line.maps, line.outDir, line.pictures, line.jobs};
    if (const QString conflict = manyMapsConflict(job); !conflict.isEmpty())
        return usageError(conflict);
    return runManyMaps(job, std::cout, std::cerr, standardErrorIsTerminal());
}

// The command line is read before any application object exists: the batch mode must not need a
// display.
int run(int argc, char* argv[]) {
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case CommandLine::Action::Windows:
        return showWindows(argc, argv, line);
    case CommandLine::Action::Batch: {
        const QCoreApplication application(argc, argv);
        return runBatch({line.map, line.moves, line.picture}, std::cout, std::cerr);
    }
    case CommandLine::Action::ManyMaps:
        return batchManyMaps(argc, argv, line);
    case CommandLine::Action::Help:
        std::cout << usageText().toStdString();
        return 0;
    case CommandLine::Action::Version:
        std::cout << "trasa " TRASA_VERSION "\n";
        return 0;
    case CommandLine::Action::UsageError:
        return usageError(line.error);
    }
    return 2;
}

} // namespace

} // namespace trasa

int main(int argc, char* argv[]) {
    return trasa::run(argc, argv);
}
