// The yardstick for a start without windows: a program that loads Qt Gui, makes its application
// object and an image, and ends.
#include <QCoreApplication>
#include <QImage>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const QImage image(1, 1, QImage::Format_RGB32);
    return image.isNull() ? 1 : 0;
}
