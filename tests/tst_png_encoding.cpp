/*
 * Checks encodePng() on two sides: drawn images must come back pixel for pixel and in the expected
 * PNG colour type, and images that libpng refuses must raise std::runtime_error with libpng's
 * reason in the text. Each test function takes its image and its expectation from the _data
 * function of the same name, once per row.
 */
#include "canvas.h"
#include "png_encoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

#include <stdexcept>

using trasa::Canvas;
using trasa::encodePng;

namespace {

// The PNG's colour type, from its header chunk: 3 is a palette, 2 is RGB.
int colourType(const QByteArray& png) {
    // The signature takes 8 bytes, the chunk's length and name 4 each, width and height 4 each and
    // the bit depth 1, so the colour type is at 25. Shorter data gives -1, which no row expects.
    return png.size() > 25 ? static_cast<unsigned char>(png.at(25)) : -1;
}

QImage decoded(const QByteArray& png) {
    // QImage's comparison includes the format, and a palette PNG loads as an indexed image, so
    // both kinds are brought to RGB32 first.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage squares(int colours, QSize size = {600, 600}) {
    Canvas canvas(size);
    const int side = 7;
    for (int i = 0; i < colours; ++i) {
        const int x = (i * side) % size.width();
        const int y = (i * side) / size.width() * side;
        // Square 255 is (255, 0, 0) and square 256 is (0, 40, 255), so up to 300 squares no colour
        // repeats. None is white, so the background adds one more.
        canvas.setBrushColor(qRgb(i % 256, (i / 256) * 40, 255 - i % 256));
        canvas.FillRect(x, y, x + side, y + side);
    }
    return canvas.image();
}

} // namespace

class TestPngEncoding : public QObject {
    Q_OBJECT

private slots:
    void samePixels_data();
    void samePixels();
    void failureNamesItsReason_data();
    void failureNamesItsReason();
};

void TestPngEncoding::samePixels_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("type");

    QTest::newRow("one colour") << squares(0) << 3;
    QTest::newRow("the picture's colours") << squares(7) << 3;
    // The first and the 256th colour: the largest palette.
    QTest::newRow("255 colours and white") << squares(255) << 3;
    QTest::newRow("more colours than a palette holds") << squares(300) << 2;
    QTest::newRow("one pixel") << squares(1, {1, 1}) << 3;
    QTest::newRow("odd width") << squares(5, {37, 3}) << 3;
}

void TestPngEncoding::samePixels() {
    QFETCH(QImage, image);
    QFETCH(int, type);
    const QByteArray png = encodePng(image);
    QCOMPARE(colourType(png), type);
    QCOMPARE(decoded(png), image);
}

void TestPngEncoding::failureNamesItsReason_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("reason"); // libpng's own words, after what failed

    QTest::newRow("no image")
        << QImage() << "chyba kódování PNG: Invalid IHDR data (Image width is zero in IHDR)";
    // Wider than libpng writes by default, yet a small bitmap.
    QImage wide(1'000'001, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QTest::newRow("wider than libpng takes")
        << wide << "chyba kódování PNG: Invalid IHDR data (Image width exceeds user limit in IHDR)";
}

void TestPngEncoding::failureNamesItsReason() {
    QFETCH(QImage, image);
    QFETCH(QString, reason);
    try {
        encodePng(image);
        QFAIL("encoded");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
    }
}

QTEST_APPLESS_MAIN(TestPngEncoding)

#include "tst_png_encoding.moc"
