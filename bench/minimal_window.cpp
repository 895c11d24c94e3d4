// The yardstick for the program's start-up: a Qt Widgets window as large as the main window with
// a push button, a label and a text field, so that it loads the fonts and styles a form needs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1088, 692);
    // The button first, so that it has the keyboard and no text cursor blinks.
    QPushButton button(QStringLiteral("Start"), &window);
    button.setGeometry(880, 20, 96, 32);
    QLabel label(QStringLiteral("Vstupní soubor:"), &window);
    label.setGeometry(16, 24, 120, 24);
    QLineEdit field(QStringLiteral("mapa.txt"), &window);
    field.setGeometry(140, 24, 400, 24);
    window.show();
    return application.exec();
}
