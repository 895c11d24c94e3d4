#include "Unit1.h"
#include "application.h"

#include <memory>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    const auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    Form1->show();
    return application.exec();
}
