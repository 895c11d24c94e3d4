#include "window_mode.h"

#include "application.h"
#include "main_window.h"
#include "picture_window.h"

#include <QFileInfo>

#include <memory>

namespace {

QString absolute(const QString& file) {
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

} // namespace

extern "C" Q_DECL_EXPORT int trasaShowWindows(int* argc, char** argv,
                                              const trasa::CommandLine* line) {
    using namespace trasa;
    Application application(*argc, argv);
    const auto mainWindow = std::make_unique<MainWindow>();
    Form1 = mainWindow.get();
    const auto pictureWindow = std::make_unique<PictureWindow>();
    Form2 = pictureWindow.get();
    Form1->confirmFiles(absolute(line->map), absolute(line->moves));
    Form1->show();
    // Without a window manager nothing else gives the new window the keyboard.
    Form1->activateWindow();
    return application.exec();
}
