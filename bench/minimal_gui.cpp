// The yardstick for a start without windows: a program that loads Qt Gui, makes its application
// object and an image, and ends. Given a file, it first saves a 4 × 4 map's moves in it through
// the core, synced as the batch run saves them.
#include "os_file.h"

#include <QCoreApplication>
#include <QImage>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    if (argc > 1)
        trasa::writeFileBytes(argv[1], "1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n");
    const QImage image(1, 1, QImage::Format_RGB32);
    return image.isNull() ? 1 : 0;
}
