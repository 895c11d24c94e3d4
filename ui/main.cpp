#include "Unit1.h"
#include "Unit2.h"
#include "application.h"

#include <memory>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    const auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    const auto pictureWindow = std::make_unique<TForm2>();
    Form2 = pictureWindow.get();
    Form1->show();
    return application.exec();
}
