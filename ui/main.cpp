#include "application.h"
#include "main_window.h"
#include "picture_window.h"

#include <memory>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    const auto mainWindow = std::make_unique<MainWindow>();
    Form1 = mainWindow.get();
    const auto pictureWindow = std::make_unique<PictureWindow>();
    Form2 = pictureWindow.get();
    Form1->show();
    // Without a window manager nothing else gives the new window the keyboard.
    Form1->activateWindow();
    return application.exec();
}
