/*
 * Turns the parsed command line into one of five outcomes: the windows, a batch run, the help
 * text, the version, or a usage error with exit status 2. Only the windows get a TApplication; the
 * batch run gets a QCoreApplication, and the outcomes that just print get no application object.
 * The event loop and the batch run supply their own exit status.
 */
#include "application.h"
#include "batch.h"
#include "command_line.h"
#include "main_window.h"
#include "picture_window.h"
#include "transient_window.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// An empty path stays empty, which confirmFiles takes as "keep the present file".
QString absolute(const QString& file) {
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

int showWindows(int argc, char* argv[], const CommandLine& line) {
    // Qt needs the application before the first widget. As the first local it is also destroyed
    // last, after both windows.
    TApplication application(argc, argv);
    const auto mainWindow = std::make_unique<MainWindow>();
    // Form1 and Form2 point to windows owned by this function, so they are valid only until it
    // returns.
    Form1 = mainWindow.get();
    const auto pictureWindow = std::make_unique<PictureWindow>();
    Form2 = pictureWindow.get();
    keepOver(*Form2, *Form1);
    Form1->confirmFiles(absolute(line.map), absolute(line.moves));
    Form1->show();
    // Without a window manager nothing else gives the new window the keyboard.
    Form1->activateWindow();
    return application.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // Decided before any application object exists: the batch mode must not need a display.
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case CommandLine::Action::Windows:
        return showWindows(argc, argv, line);
    case CommandLine::Action::Batch: {
        const QCoreApplication application(argc, argv);
        return runBatch({line.map, line.moves, line.picture}, std::cout, std::cerr);
    }
    case CommandLine::Action::Help:
        std::cout << usageText().toStdString();
        return 0;
    case CommandLine::Action::Version:
        std::cout << "trasa " TRASA_VERSION "\n";
        return 0;
    case CommandLine::Action::UsageError:
        std::cerr << "trasa: " << line.error.toStdString() << "\n\n" << usageText().toStdString();
        return 2;
    }
    // Reached only when action holds none of the values above.
    return 2;
}
