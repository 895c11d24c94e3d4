#include "window_mode.h"

#include "application.h"
#include "display_check.h"
#include "exit_status.h"
#include "main_window.h"
#include "picture_window.h"
#include "standard_stream.h"
#include "transient_window.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace trasa {

MainWindow* Form1 = nullptr;
PictureWindow* Form2 = nullptr;

namespace {

// Qt ends the program when no platform plugin starts: say why, in the program's words, instead of
// letting it abort.
void reportMissingDisplay(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    StandardStream err(StandardStream::Channel::Error);
    if (type != QtFatalMsg) {
        err.stream() << qFormatLogMessage(type, context, message).toStdString() << std::endl;
        return;
    }
    err.stream() << kNoDisplayMessage << std::endl;
    err.failure();
    std::_Exit(static_cast<int>(ExitStatus::Failure));
}

} // namespace

int runWindows(int& argc, char** argv, const CommandLine& line) {
    qInstallMessageHandler(reportMissingDisplay);
    Application application(argc, argv);
    qInstallMessageHandler(nullptr);

    const auto mainWindow = std::make_unique<MainWindow>();
    Form1 = mainWindow.get();
    Form2 = &mainWindow->pictureWindow();
    keepOver(*Form2, *Form1);
    const auto absolute = [](const std::filesystem::path& file) {
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::absolute(file, error);
        return file.empty() || error ? file : whole;
    };
    Form1->confirmFiles(absolute(line.map), absolute(line.moves));
    Form1->show();
    // Without a window manager nothing else gives the new window the keyboard.
    Form1->activateWindow();
    return application.exec();
}

} // namespace trasa
