// The yardstick for the program's start-up: Qt's "Hello world", one push button with a caption,
// as large as the main window.
#include <QApplication>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPushButton hello(QStringLiteral("Hello world!"));
    hello.resize(1088, 692);
    hello.show();
    return application.exec();
}
