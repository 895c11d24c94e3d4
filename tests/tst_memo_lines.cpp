#include "cp1250.h"
#include "memo_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>

using trasa::MemoLines;

namespace {

const QByteArray kShort = "-1,2";
// Far wider than the memo, in any font.
const QByteArray kLong(120, 'W');

QByteArrayList repeated(const QByteArray& line, int times) {
    return QByteArrayList(times, line);
}

// The line count of each block, as the memo knows it before it lays the block out and after.
struct LineCounts {
    QList<int> before;
    QList<int> after;
};

LineCounts lineCounts(QPlainTextEdit& memo) {
    LineCounts counts;
    QTextDocument& document = *memo.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        counts.before << block.lineCount();
        document.documentLayout()->blockBoundingRect(block);
        counts.after << block.lineCount();
    }
    return counts;
}

} // namespace

class TestMemoLines : public QObject {
    Q_OBJECT

private slots:
    void appendsWhenItGoesOutOfScope_data();
    void appendsWhenItGoesOutOfScope();
};

void TestMemoLines::appendsWhenItGoesOutOfScope_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<int>("linesPerBlock");
    QTest::addColumn<int>("blocks");

    QTest::newRow("one line") << QByteArrayList{kShort} << true << 64 << 1;
    QTest::newRow("a block and a part") << repeated(kShort, 100) << true << 64 << 2;
    QTest::newRow("full blocks") << repeated(kShort, 128) << true << 64 << 2;
    QTest::newRow("a block per line") << repeated(kShort, 5) << true << 1 << 5;
    QTest::newRow("empty lines") << repeated("", 3) << true << 64 << 1;
    QTest::newRow("lines that wrap stand alone")
        << QByteArrayList{kShort, kShort, kLong, kShort, kLong, kLong, kShort} << true << 64 << 6;
    QTest::newRow("without wrapping, long lines share blocks")
        << QByteArrayList{kShort, kLong, kLong, kShort} << false << 64 << 1;
    QTest::newRow("Windows-1250") << QByteArrayList{"\x8A\xE8", "\xF8\x9E"} << true << 64 << 1;
}

// Lines share blocks only while each stays on one screen line, and a shared block's line count
// is known before the block is laid out, so that the scroll bar counts lines, not blocks.
void TestMemoLines::appendsWhenItGoesOutOfScope() {
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, wraps);
    QFETCH(int, linesPerBlock);
    QFETCH(int, blocks);

    const QString typed = QStringLiteral("poznámka");
    QPlainTextEdit memo(typed);
    memo.resize(145, 201);
    memo.setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QStringList expected{typed};
    {
        MemoLines added(memo, linesPerBlock);
        for (const QByteArray& line : lines) {
            added.add(line.toStdString());
            expected << trasa::fromCp1250(line.toStdString());
        }
        QCOMPARE(memo.toPlainText(), typed);
    }

    QCOMPARE(memo.toPlainText(), expected.join(u'\n'));
    QVERIFY(memo.textCursor().atEnd());
    QCOMPARE(memo.document()->blockCount(), 1 + blocks);
    const LineCounts counts = lineCounts(memo);
    int block = 0;
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next(), ++block) {
        if (b.text().contains(QChar::LineSeparator))
            QCOMPARE(counts.before[block], counts.after[block]);
    }
}

QTEST_MAIN(TestMemoLines)

#include "tst_memo_lines.moc"
