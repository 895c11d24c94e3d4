/*
 * Checks word keys and triple clicks in a memo whose lines share text blocks, by giving the same
 * input to a second, plain memo in which every line is a block. Both are built anew before each
 * data row, and only the memo under test gets a LineSelection. A line separator and a block end
 * each take one place in the text, so equal positions mean equal places, and the tests compare the
 * two cursors without listing expected numbers.
 */
#include "line_selection.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

using trasa::LineSelection;

namespace {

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

class TestLineSelection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wordKeysStopAtEveryLineEnd_data();
    void wordKeysStopAtEveryLineEnd();
    void tripleClickSelectsOneLine_data();
    void tripleClickSelectsOneLine();

private:
    std::unique_ptr<QPlainTextEdit> memo_;
    std::unique_ptr<QPlainTextEdit> reference_;
};

void TestLineSelection::init() {
    memo_ = std::make_unique<QPlainTextEdit>();
    reference_ = std::make_unique<QPlainTextEdit>();
    new LineSelection(*memo_);
    memo_->setPlainText(sharedBlocks());
    reference_->setPlainText(blockPerLine());
    // The same size matters as well as the same text: the triple click test hits both memos at one
    // point.
    for (QPlainTextEdit* memo : {memo_.get(), reference_.get()}) {
        memo->resize(200, 200);
        memo->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(memo_.get()));
    QVERIFY(QTest::qWaitForWindowExposed(reference_.get()));
}

void TestLineSelection::cleanup() {
    memo_.reset();
    reference_.reset();
}

void TestLineSelection::wordKeysStopAtEveryLineEnd_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const Qt::KeyboardModifiers control(Qt::ControlModifier);
    const Qt::KeyboardModifiers select = control | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Right") << Qt::Key_Right << control;
    QTest::newRow("Ctrl+Left") << Qt::Key_Left << control;
    QTest::newRow("Ctrl+Shift+Right") << Qt::Key_Right << select;
    QTest::newRow("Ctrl+Shift+Left") << Qt::Key_Left << select;
    // These two keys change the text, which is why the test compares the texts too and not just
    // the cursors.
    QTest::newRow("Ctrl+Delete") << Qt::Key_Delete << control;
    QTest::newRow("Ctrl+Backspace") << Qt::Key_Backspace << control;
}

// From every place in the text, the key does what it does when every line is a block.
void TestLineSelection::wordKeysStopAtEveryLineEnd() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // The end of the text counts as a place: 20 characters and 5 line ends give the positions 0 to
    // 25.
    for (int position = 0; position <= blockPerLine().size(); ++position) {
        for (QPlainTextEdit* memo : {memo_.get(), reference_.get()}) {
            // The text is set again for every position, since a deletion at the previous one has
            // shortened it.
            memo->setPlainText(memo == memo_.get() ? sharedBlocks() : blockPerLine());
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(position);
            memo->setTextCursor(cursor);
            QTest::keyClick(memo, key, modifiers);
        }
        const QByteArray at = QByteArray::number(position);
        // The texts may differ only in the kind of line end, so that is evened out before the
        // comparison.
        QCOMPARE(memo_->toPlainText().replace(QChar(QChar::LineSeparator), u'\n'),
                 reference_->toPlainText());
        QVERIFY2(memo_->textCursor().anchor() == reference_->textCursor().anchor(), at);
        QVERIFY2(memo_->textCursor().position() == reference_->textCursor().position(), at);
    }
}

void TestLineSelection::tripleClickSelectsOneLine_data() {
    QTest::addColumn<int>("line");

    QTest::newRow("first line") << 0;
    QTest::newRow("spaces around words") << 1;
    QTest::newRow("empty line") << 2;
    QTest::newRow("last line of a block") << 3;
    QTest::newRow("last line") << 5;
}

void TestLineSelection::tripleClickSelectsOneLine() {
    QFETCH(int, line);

    const int lineHeight = memo_->cursorRect().height();
    const QPoint at(30, memo_->cursorRect().top() + line * lineHeight + lineHeight / 2);
    for (QPlainTextEdit* memo : {memo_.get(), reference_.get()}) {
        // A click that soon follows a double click at the same point is what Qt's text widgets
        // take as a triple click.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(memo_->textCursor().anchor(), reference_->textCursor().anchor());
    QCOMPARE(memo_->textCursor().position(), reference_->textCursor().position());
    // Copied, a line separator is a line end as well.
    QCOMPARE(memo_->textCursor().selection().toPlainText(),
             reference_->textCursor().selection().toPlainText());
}

QTEST_MAIN(TestLineSelection)
#include "tst_line_selection.moc"
