/*
 * Checks trasa::fromCp1250 one byte at a time: the data function pairs byte values with the text
 * they must become, and the test decodes each byte between two ASCII marks and compares the whole
 * result.
 */
#include "cp1250.h"

#include <QTest>

#include <string>

class TestCp1250 : public QObject {
    Q_OBJECT

private slots:
    void decodesWindows1250_data();
    void decodesWindows1250();
};

void TestCp1250::decodesWindows1250_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << 0x41 << QStringLiteral("A");
    QTest::newRow("zero") << 0x00 << QString(QChar(0));
    QTest::newRow("Š") << 0x8A << QStringLiteral("Š");
    QTest::newRow("Ž") << 0x8E << QStringLiteral("Ž");
    QTest::newRow("š") << 0x9A << QStringLiteral("š");
    QTest::newRow("ž") << 0x9E << QStringLiteral("ž");
    QTest::newRow("Č") << 0xC8 << QStringLiteral("Č");
    QTest::newRow("č") << 0xE8 << QStringLiteral("č");
    QTest::newRow("ě") << 0xEC << QStringLiteral("ě");
    QTest::newRow("ř") << 0xF8 << QStringLiteral("ř");
    QTest::newRow("ů") << 0xF9 << QStringLiteral("ů");
    QTest::newRow("euro") << 0x80 << QStringLiteral("€");
    QTest::newRow("last byte") << 0xFF << QStringLiteral("˙");
    // A byte the code page leaves undefined becomes U+FFFD; it is neither dropped nor passed
    // through as a control character.
    QTest::newRow("undefined 0x81") << 0x81 << QString(QChar(0xFFFD));
    QTest::newRow("undefined 0x98") << 0x98 << QString(QChar(0xFFFD));
}

void TestCp1250::decodesWindows1250() {
    QFETCH(int, byte);
    QFETCH(QString, expected);
    // The marks show that the neighbours survive. For 0x00 the string still holds three bytes, so
    // decoding may not stop at a NUL.
    const std::string bytes{'<', static_cast<char>(byte), '>'};
    QCOMPARE(trasa::fromCp1250(bytes), u'<' + expected + u'>');
}

QTEST_APPLESS_MAIN(TestCp1250)

#include "tst_cp1250.moc"
