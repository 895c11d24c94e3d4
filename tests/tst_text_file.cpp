#include "temp_files.h"
#include "text_file.h"

#include <QTest>

#include <algorithm>
#include <string>

using trasa::TextReader;
using trasa::TextWriter;

namespace {

constexpr qsizetype kBuffer = 64 * 1024;
constexpr std::size_t kNoLimit = 1'000'000;

// Lines of 100 bytes each (LF included), the last one shorter, `size` bytes in all; each starts
// with its number so that a lost or shifted line shows.
struct Filler {
    QByteArray bytes;
    QByteArrayList lines;
};
Filler filler(qsizetype size) {
    Filler f;
    for (int i = 0; f.bytes.size() < size; ++i) {
        const qsizetype length = std::min<qsizetype>(99, size - f.bytes.size() - 1);
        const QByteArray line =
            QByteArray::number(i).leftJustified(length, char('a' + i % 26), true);
        f.bytes += line + '\n';
        f.lines.append(line);
    }
    return f;
}

QByteArrayList readAll(const std::filesystem::path& file) {
    TextReader reader(file);
    QByteArrayList lines;
    std::string line;
    while (!reader.eof()) {
        reader.readLine(line, kNoLimit);
        lines.append(QByteArray::fromStdString(line));
    }
    reader.close();
    return lines;
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void bufferBoundaries_data();
    void bufferBoundaries();
    void lineLimit_data();
    void lineLimit();
    void writesLines_data();
    void writesLines();
};

void TestTextFile::splitsLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("LF") << QByteArray("ab\ncd\n") << QByteArrayList{"ab", "cd"};
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QByteArrayList{"ab", "cd"};
    QTest::newRow("mixed") << QByteArray("ab\r\ncd\nef") << QByteArrayList{"ab", "cd", "ef"};
    QTest::newRow("last line without line end")
        << QByteArray("ab\r\ncd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("lone CR dropped") << QByteArray("a\rbc\r\n") << QByteArrayList{"abc"};
    QTest::newRow("CR before CR LF") << QByteArray("ab\r\r\ncd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("CR at end of file") << QByteArray("ab\r") << QByteArrayList{"ab"};
    QTest::newRow("LF CR") << QByteArray("ab\n\rcd") << QByteArrayList{"ab", "cd"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("one line end") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("empty last line") << QByteArray("ab\n\n") << QByteArrayList{"ab", ""};
    QTest::newRow("empty line inside") << QByteArray("ab\n\ncd") << QByteArrayList{"ab", "", "cd"};
    QTest::newRow("26 first in file") << QByteArray("\032ab\ncd") << QByteArrayList{};
    QTest::newRow("26 first in line 3")
        << QByteArray("ab\r\ncd\r\n\032ef\r\ngh") << QByteArrayList{"ab", "cd"};
    QTest::newRow("26 inside a line") << QByteArray("a\032b\ncd") << QByteArrayList{"a\032b", "cd"};
    QTest::newRow("26 last in a line")
        << QByteArray("ab\032\ncd") << QByteArrayList{"ab\032", "cd"};
    QTest::newRow("26 after a dropped CR") << QByteArray("\r\032b") << QByteArrayList{"\032b"};
    QTest::newRow("zero and 8-bit bytes")
        << QByteArray("a\0b\xe8\xf8\n", 6) << QByteArrayList{QByteArray("a\0b\xe8\xf8", 5)};
}

void TestTextFile::splitsLines() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    TempFiles files;
    QCOMPARE(readAll(files.write("map.txt", content)), lines);
}

void TestTextFile::bufferBoundaries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");

    const auto row = [](const char* name, qsizetype fill, const QByteArray& tail,
                        const QByteArrayList& tailLines) {
        const Filler f = filler(fill);
        QTest::newRow(name) << f.bytes + tail << f.lines + tailLines;
    };
    // The first byte of `tail` stands at offset `fill`.
    row("CR LF split", kBuffer - 3, "xy\r\nzw", {"xy", "zw"});
    row("lone CR last in buffer", kBuffer - 3, "xy\rzw\n", {"xyzw"});
    row("file ends with buffer", kBuffer, "", {});
    row("26 first in next buffer", kBuffer, "\032zw\n", {});
    row("26 inside a line at buffer start", kBuffer - 1, "x\032y\n", {"x\032y"});
    row("line across buffers", kBuffer - 100, QByteArray(300, 'q') + "\r\nzw",
        {QByteArray(300, 'q'), "zw"});
}

void TestTextFile::bufferBoundaries() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    TempFiles files;
    QCOMPARE(readAll(files.write("map.txt", content)), lines);
}

// A line is bounded by its characters and, together with the CRs dropped from it, by its bytes.
void TestTextFile::lineLimit_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::size_t>("limit");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("line");

    const auto crs = [](std::size_t count) { return QByteArray(qsizetype(count), '\r'); };
    constexpr std::size_t bytes = trasa::kMaxLineBytes;
    QTest::newRow("limit") << QByteArray("abcd\n") << std::size_t(4) << true << QByteArray("abcd");
    QTest::newRow("one over") << QByteArray("abcde\n") << std::size_t(4) << false
                              << QByteArray("abcde");
    QTest::newRow("dropped CR not a character")
        << QByteArray("ab\rcd\r\n") << std::size_t(4) << true << QByteArray("abcd");
    QTest::newRow("dropped CRs fill the bytes, CR LF ends")
        << "ab" + crs(bytes - 2) + "\r\n"
        << std::size_t(4) << true << QByteArray("ab");
    QTest::newRow("one dropped CR past the bytes") << "ab" + crs(bytes - 1) + "c\n"
                                                   << std::size_t(4) << false << QByteArray("ab");
    QTest::newRow("characters after dropped CRs past the bytes")
        << crs(bytes - 1) + "abc\n"
        << std::size_t(4) << false << QByteArray("ab");
    QTest::newRow("characters alone past the bytes")
        << QByteArray(qsizetype(bytes + 5), 'x') + '\n'
        << kNoLimit << false << QByteArray(qsizetype(bytes + 1), 'x');
}

void TestTextFile::lineLimit() {
    QFETCH(QByteArray, content);
    QFETCH(std::size_t, limit);
    QFETCH(bool, whole);
    QFETCH(QByteArray, line);
    TempFiles files;
    TextReader reader(files.write("map.txt", content));
    std::string read;
    QCOMPARE(reader.readLine(read, limit), whole);
    QCOMPARE(QByteArray::fromStdString(read), line);
}

void TestTextFile::writesLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no lines, new file") << QByteArray() << QByteArrayList{} << QByteArray("");
    QTest::newRow("replaces a longer file")
        << QByteArray("0,0\r\n").repeated(10) << QByteArrayList{"1,0"} << QByteArray("1,0\r\n");
    QTest::newRow("CR LF after every line") << QByteArray() << QByteArrayList{"1,0", "0,-1", "-1,2"}
                                            << QByteArray("1,0\r\n0,-1\r\n-1,2\r\n");

    QByteArrayList many{"1,0"};
    QByteArray manyBytes = "1,0\r\n";
    for (int i = 0; i < 3 * kBuffer / 5; ++i) {
        const QByteArray line = QByteArray::number(i % 3 - 1) + ",0";
        many.append(line);
        manyBytes += line + "\r\n";
    }
    QTest::newRow("several buffers") << QByteArray() << many << manyBytes;
}

void TestTextFile::writesLines() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, after);
    TempFiles files;
    const auto file = files.path("a.txt");
    if (!before.isNull())
        files.write("a.txt", before);

    TextWriter writer(file);
    for (const QByteArray& line : lines)
        writer.writeLine(line.toStdString());
    writer.close();

    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(readBytes(file), after);
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
