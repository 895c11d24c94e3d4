#include "cp1250.h"
#include "move_list.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <array>
#include <memory>

using trasa::MemoLines;
using trasa::MoveList;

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

// Lines as a user may leave them after editing, in two blocks.
const QStringList kLines = {"1,0", "  x y ", "", "ab cd", "0,-1", " z"};
constexpr int kFirstBlockLines = 4;

// The lines a line separator apart inside a block, and the reference: a block per line.
QString sharedBlocks() {
    return kLines.mid(0, kFirstBlockLines).join(QChar(QChar::LineSeparator)) + u'\n' +
           kLines.mid(kFirstBlockLines).join(QChar(QChar::LineSeparator));
}

QString blockPerLine() {
    return kLines.join(u'\n');
}

} // namespace

class TestMoveList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendsWhenItGoesOutOfScope_data();
    void appendsWhenItGoesOutOfScope();

    void wordKeysStopAtEveryLineEnd_data();
    void wordKeysStopAtEveryLineEnd();
    void tripleClickSelectsOneLine_data();
    void tripleClickSelectsOneLine();

private:
    std::array<QPlainTextEdit*, 2> memos() const { return {memo_.get(), reference_.get()}; }

    std::unique_ptr<MoveList> memo_;
    std::unique_ptr<QPlainTextEdit> reference_;
};

void TestMoveList::init() {
    memo_ = std::make_unique<MoveList>();
    reference_ = std::make_unique<QPlainTextEdit>();
    memo_->setPlainText(sharedBlocks());
    reference_->setPlainText(blockPerLine());
    for (QPlainTextEdit* memo : memos()) {
        memo->resize(200, 200);
        memo->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(memo_.get()));
    QVERIFY(QTest::qWaitForWindowExposed(reference_.get()));
}

void TestMoveList::cleanup() {
    memo_.reset();
    reference_.reset();
}

void TestMoveList::appendsWhenItGoesOutOfScope_data() {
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
void TestMoveList::appendsWhenItGoesOutOfScope() {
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

void TestMoveList::wordKeysStopAtEveryLineEnd_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const Qt::KeyboardModifiers control(Qt::ControlModifier);
    const Qt::KeyboardModifiers select = control | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Right") << Qt::Key_Right << control;
    QTest::newRow("Ctrl+Left") << Qt::Key_Left << control;
    QTest::newRow("Ctrl+Shift+Right") << Qt::Key_Right << select;
    QTest::newRow("Ctrl+Shift+Left") << Qt::Key_Left << select;
    QTest::newRow("Ctrl+Delete") << Qt::Key_Delete << control;
    QTest::newRow("Ctrl+Backspace") << Qt::Key_Backspace << control;
}

// From every place in the text, the key does what it does when every line is a block.
void TestMoveList::wordKeysStopAtEveryLineEnd() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    for (int position = 0; position <= blockPerLine().size(); ++position) {
        for (QPlainTextEdit* memo : memos()) {
            memo->setPlainText(memo == memo_.get() ? sharedBlocks() : blockPerLine());
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(position);
            memo->setTextCursor(cursor);
            QTest::keyClick(memo, key, modifiers);
        }
        const QByteArray at = QByteArray::number(position);
        QCOMPARE(memo_->toPlainText().replace(QChar(QChar::LineSeparator), u'\n'),
                 reference_->toPlainText());
        QVERIFY2(memo_->textCursor().anchor() == reference_->textCursor().anchor(), at);
        QVERIFY2(memo_->textCursor().position() == reference_->textCursor().position(), at);
    }
}

void TestMoveList::tripleClickSelectsOneLine_data() {
    QTest::addColumn<int>("line");

    QTest::newRow("first line") << 0;
    QTest::newRow("spaces around words") << 1;
    QTest::newRow("empty line") << 2;
    QTest::newRow("last line of a block") << 3;
    QTest::newRow("last line") << 5;
}

void TestMoveList::tripleClickSelectsOneLine() {
    QFETCH(int, line);

    const int lineHeight = memo_->cursorRect().height();
    const QPoint at(30, memo_->cursorRect().top() + line * lineHeight + lineHeight / 2);
    for (QPlainTextEdit* memo : memos()) {
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(memo_->textCursor().anchor(), reference_->textCursor().anchor());
    QCOMPARE(memo_->textCursor().position(), reference_->textCursor().position());
    // Copied, a line separator is a line end as well.
    QCOMPARE(memo_->textCursor().selection().toPlainText(),
             reference_->textCursor().selection().toPlainText());
}

QTEST_MAIN(TestMoveList)
#include "tst_move_list.moc"
