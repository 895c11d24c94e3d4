#include "cp1250.h"
#include "move_list.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "application.h"
#include "test_maps.h"
#include "window_test.h"
#include <QScrollBar>
#include <QWheelEvent>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using trasa::kMoveListScroll;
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

    void listingKeepsItsLooks_data();
    void listingKeepsItsLooks();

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
        MemoLines added(memo, linesPerBlock, kMoveListScroll);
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

namespace {

// Something a user does in a memo.
using MemoAction = std::function<void(QPlainTextEdit*)>;

} // namespace

Q_DECLARE_METATYPE(MemoAction)

void TestMoveList::listingKeepsItsLooks_data() {
    QTest::addColumn<MemoAction>("action");

    QTest::newRow("as filled") << MemoAction([](QPlainTextEdit*) {});
    QTest::newRow("another font") << MemoAction(
        [](QPlainTextEdit* memo) { memo->setFont(QFont(QStringLiteral("Sans"), 14)); });
    QTest::newRow("another colour") << MemoAction([](QPlainTextEdit* memo) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Text, Qt::red);
        memo->setPalette(palette);
    });
    QTest::newRow("typed into a line") << MemoAction([](QPlainTextEdit* memo) {
        QTest::keyClick(memo, Qt::Key_Up);
        QTest::keyClicks(memo, QStringLiteral("ab "));
    });
    QTest::newRow("a selection") << MemoAction([](QPlainTextEdit* memo) {
        QTest::keyClick(memo, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    });
    QTest::newRow("scrolled sideways") << MemoAction([](QPlainTextEdit* memo) {
        memo->horizontalScrollBar()->setValue(memo->horizontalScrollBar()->maximum() / 2);
    });
}

// The listing keeps the glyphs its layout shaped; it must look as if it shaped them at every
// paint, also after what changes the glyphs.
void TestMoveList::listingKeepsItsLooks() {
    QFETCH(MemoAction, action);

    std::array<QPlainTextEdit, 2> memos;
    for (const trasa::Glyphs glyphs : {trasa::Glyphs::Kept, trasa::Glyphs::Dropped}) {
        QPlainTextEdit& memo = memos[glyphs == trasa::Glyphs::Kept ? 0 : 1];
        memo.setLineWrapMode(QPlainTextEdit::NoWrap);
        memo.setFont(QFont(QStringLiteral("Courier"), 10, QFont::Bold));
        memo.resize(300, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        MemoLines listing(memo, trasa::kListingLinesPerBlock, trasa::kListingScroll, glyphs);
        for (int line = 0; line < 30; ++line)
            listing.add(std::to_string(line) + std::string(120, line % 2 == 0 ? 'X' : ':') + "Sx");
    }
    // The scroll bars appear as the events of the fill come in.
    QCoreApplication::processEvents();
    for (QPlainTextEdit& memo : memos) {
        memo.viewport()->grab();
        action(&memo);
    }
    QCoreApplication::processEvents();
    QCOMPARE(memos[0].toPlainText(), memos[1].toPlainText());
    QCOMPARE(memos[0].viewport()->grab().toImage(), memos[1].viewport()->grab().toImage());
}

namespace {

void keys(QPlainTextEdit* memo, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {}) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(memo, key, modifiers);
}

void wheel(QPlainTextEdit* memo, int notches) {
    const QPointF at(20, 20);
    QWheelEvent event(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &event);
}

// A triple click at the height `from`, dragged through the heights `to` and let go at the last.
void tripleClickAndDrag(QPlainTextEdit* memo, int from, std::initializer_list<int> to) {
    QWidget* view = memo->viewport();
    QPoint at(12, from);
    QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    for (const int y : to) {
        at = QPoint(30, y);
        QTest::mouseMove(view, at);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}

// The lines in view, top to bottom: the position of each line's start, sampled in the middle of
// every line height.
QList<int> linesInView(QPlainTextEdit* memo) {
    const int lineHeight = memo->cursorRect().height();
    QList<int> starts;
    for (int y = lineHeight / 2; y < memo->viewport()->height(); y += lineHeight) {
        QTextCursor line = memo->cursorForPosition(QPoint(1, y));
        line.movePosition(QTextCursor::StartOfLine);
        starts << line.position();
    }
    return starts;
}

// Whether the memo's view has the pixels of the reference's. Qt draws the lines up to a pixel
// lower when the top line lies inside a text block of several lines, so a view one pixel lower
// counts as the same.
bool looksTheSame(QPlainTextEdit* memo, QPlainTextEdit* reference) {
    const QImage shown = memo->viewport()->grab().toImage();
    const QImage expected = reference->viewport()->grab().toImage();
    if (shown.size() != expected.size())
        return false;
    const int width = shown.width();
    const int height = shown.height();
    return shown == expected ||
           shown.copy(0, 1, width, height - 1) == expected.copy(0, 0, width, height - 1);
}

QString copied(QPlainTextEdit* memo) {
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestMoveListInWindow : public QObject, protected WindowTest {
    Q_OBJECT

private slots:
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }

    void memosShowTheirLastLines();
    void listingLinesAreNeverBroken();
    void moveListActsAsLinesAddedOneByOne_data();
    void moveListActsAsLinesAddedOneByOne();
};

void TestMoveListInWindow::memosShowTheirLastLines() {
    type(control<QPlainTextEdit>(*form_, "Memo2"), QStringLiteral("poznamka"));
    control<QPlainTextEdit>(*form_, "Memo2")->moveCursor(QTextCursor::Start);
    setPaths(writeFile(QStringLiteral("winding.txt"), serpentine(130)),
             file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());

    for (QPlainTextEdit* memo : std::initializer_list<QPlainTextEdit*>{
             control<QPlainTextEdit>(*form_, "Memo1"), control<QPlainTextEdit>(*form_, "Memo2")}) {
        QVERIFY(memo->textCursor().atEnd());
        const QScrollBar* bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }
}

// A wide map's listing lines stay whole and the listing scrolls sideways; the short move lines of
// Memo2 still wrap where they must.

// A wide map's listing lines stay whole and the listing scrolls sideways; the short move lines of
// Memo2 still wrap where they must.
void TestMoveListInWindow::listingLinesAreNeverBroken() {
    const QByteArray wide = QByteArray("S") + QByteArray(258, ':') + "C\r\n";
    setPaths(writeFile(QStringLiteral("wide.txt"), wide + QByteArray(260, 'X') + "\r\n"),
             file(QStringLiteral("a.txt")));
    type(control<QPlainTextEdit>(*form_, "Memo2"), QString(200, u'w'));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->blockCount(), 2);
    for (QTextBlock block = control<QPlainTextEdit>(*form_, "Memo1")->document()->begin();
         block.isValid(); block = block.next())
        QCOMPARE(block.layout()->lineCount(), 1);
    QVERIFY(control<QPlainTextEdit>(*form_, "Memo1")->horizontalScrollBar()->maximum() > 0);
    // Shown from the line numbers on, the last line in view.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->horizontalScrollBar()->value(), 0);
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->verticalScrollBar()->value(),
             control<QPlainTextEdit>(*form_, "Memo1")->verticalScrollBar()->maximum());
    QVERIFY(
        control<QPlainTextEdit>(*form_, "Memo2")->document()->firstBlock().layout()->lineCount() >
        1);
}

void TestMoveListInWindow::moveListActsAsLinesAddedOneByOne_data() {
    QTest::addColumn<MemoAction>("act");
    const auto none = [](QPlainTextEdit*) {};
    QTest::newRow("view after the run") << MemoAction(none);
    QTest::newRow("Ctrl+A") << MemoAction(
        [](QPlainTextEdit* memo) { QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier); });
    QTest::newRow("Up, Shift+Up, Shift+Home") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Up, 70);
        keys(memo, Qt::Key_Up, 5, Qt::ShiftModifier);
        keys(memo, Qt::Key_Home, 1, Qt::ShiftModifier);
    });
    QTest::newRow("Ctrl+Home, Down, Shift+Down, Shift+End") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Home, 1, Qt::ControlModifier);
        keys(memo, Qt::Key_Down, 66);
        keys(memo, Qt::Key_Down, 3, Qt::ShiftModifier);
        keys(memo, Qt::Key_End, 1, Qt::ShiftModifier);
    });
    QTest::newRow("Page Up, Page Down") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_PageUp, 9);
        keys(memo, Qt::Key_PageDown, 2);
    });
    QTest::newRow("Shift+Page Up") << MemoAction(
        [](QPlainTextEdit* memo) { keys(memo, Qt::Key_PageUp, 2, Qt::ShiftModifier); });
    QTest::newRow("wheel") << MemoAction([](QPlainTextEdit* memo) { wheel(memo, 7); });
    QTest::newRow("scroll bar dragged") << MemoAction(
        [](QPlainTextEdit* memo) { memo->verticalScrollBar()->setSliderPosition(1000); });
    QTest::newRow("mouse selection") << MemoAction([](QPlainTextEdit* memo) {
        QWidget* view = memo->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(12, 20));
        QTest::mouseMove(view, QPoint(30, 120));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(30, 120));
    });
    QTest::newRow("triple click") << MemoAction(
        [](QPlainTextEdit* memo) { tripleClickAndDrag(memo, 50, {}); });
    QTest::newRow("triple click, drag down")
        << MemoAction([](QPlainTextEdit* memo) { tripleClickAndDrag(memo, 20, {120}); });
    QTest::newRow("Page Up, triple click, drag down") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_PageUp, 9);
        tripleClickAndDrag(memo, 20, {100});
    });
    QTest::newRow("triple click, drag up")
        << MemoAction([](QPlainTextEdit* memo) { tripleClickAndDrag(memo, 150, {30}); });
    QTest::newRow("triple click, drag above the view and back")
        << MemoAction([](QPlainTextEdit* memo) {
               tripleClickAndDrag(memo, 80, {-40, 60});
           });
    QTest::newRow("Page Up, triple click on the last line in view")
        << MemoAction([](QPlainTextEdit* memo) {
               keys(memo, Qt::Key_PageUp, 9);
               tripleClickAndDrag(memo, memo->viewport()->height() - 2, {});
           });
    QTest::newRow("Page Up, triple click, drag below the view")
        << MemoAction([](QPlainTextEdit* memo) {
               keys(memo, Qt::Key_PageUp, 9);
               tripleClickAndDrag(memo, 30, {memo->viewport()->height() + 40});
           });
    QTest::newRow("Ctrl+Right, Down") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Up, 70);
        keys(memo, Qt::Key_Right, 30, Qt::ControlModifier);
        keys(memo, Qt::Key_Down, 1);
    });
    QTest::newRow("Ctrl+Shift+Left") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Up, 3);
        keys(memo, Qt::Key_Left, 30, Qt::ControlModifier | Qt::ShiftModifier);
    });
    QTest::newRow("Ctrl+Shift+Right, Ctrl+Left") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Home, 1, Qt::ControlModifier);
        keys(memo, Qt::Key_Right, 12, Qt::ControlModifier | Qt::ShiftModifier);
        keys(memo, Qt::Key_Left, 4, Qt::ControlModifier);
    });
    QTest::newRow("Ctrl+Backspace at a line start, Ctrl+Delete at a line end")
        << MemoAction([](QPlainTextEdit* memo) {
               keys(memo, Qt::Key_Up, 40);
               keys(memo, Qt::Key_Home, 1);
               keys(memo, Qt::Key_Backspace, 3, Qt::ControlModifier);
               keys(memo, Qt::Key_End, 1);
               keys(memo, Qt::Key_Delete, 3, Qt::ControlModifier);
           });
    QTest::newRow("typed at the end")
        << MemoAction([](QPlainTextEdit* memo) { type(memo, QStringLiteral("\nkonec\n")); });
    QTest::newRow("typed inside, then undone") << MemoAction([](QPlainTextEdit* memo) {
        keys(memo, Qt::Key_Up, 100);
        type(memo, QStringLiteral("x\ny"));
        keys(memo, Qt::Key_Z, 1, Qt::ControlModifier);
    });
    QTest::newRow("both runs undone")
        << MemoAction([](QPlainTextEdit* memo) { keys(memo, Qt::Key_Z, 2, Qt::ControlModifier); });
}

// Memo2 against a memo of the same size and font that holds the same text, each run's lines
// appended as one block per line, the way lines used to be added: the same text and the same
// copied text, the same caret, selection and scroll steps, the same lines in view.

// Memo2 against a memo of the same size and font that holds the same text, each run's lines
// appended as one block per line, the way lines used to be added: the same text and the same
// copied text, the same caret, selection and scroll steps, the same lines in view.
void TestMoveListInWindow::moveListActsAsLinesAddedOneByOne() {
    QFETCH(MemoAction, act);
    QPlainTextEdit* memo = control<QPlainTextEdit>(*form_, "Memo2");
    QPlainTextEdit reference(form_);
    reference.setGeometry(memo->geometry().translated(-300, 0));
    reference.setFont(memo->font());
    reference.setVerticalScrollBarPolicy(memo->verticalScrollBarPolicy());
    reference.setHorizontalScrollBarPolicy(memo->horizontalScrollBarPolicy());
    reference.show();

    const QString typed = QStringLiteral("poznamka");
    type(memo, typed);
    type(&reference, typed);
    const QString movePath = file(QStringLiteral("a.txt"));
    for (const QByteArray& map : {kCorner, serpentine(130)}) {
        setPaths(writeFile(QStringLiteral("mapa.txt"), map), movePath);
        QCOMPARE(clickStart(), QString());
        QByteArray moves = readFile(movePath);
        moves.chop(2);
        reference.appendPlainText(QString::fromLatin1(moves.replace("\r\n", "\n")));
        reference.moveCursor(QTextCursor::End);
        reference.ensureCursorVisible();
    }
    QVERIFY(memo->document()->blockCount() < reference.blockCount() / 10);

    act(memo);
    act(&reference);

    QCOMPARE(memo->toPlainText(), reference.toPlainText());
    QCOMPARE(memo->textCursor().anchor(), reference.textCursor().anchor());
    QCOMPARE(memo->textCursor().position(), reference.textCursor().position());
    const QScrollBar* bar = memo->verticalScrollBar();
    const QScrollBar* expectedBar = reference.verticalScrollBar();
    QCOMPARE(bar->maximum(), expectedBar->maximum());
    QCOMPARE(bar->pageStep(), expectedBar->pageStep());
    QCOMPARE(bar->value(), expectedBar->value());
    QCOMPARE(linesInView(memo), linesInView(&reference));
    if (reference.textCursor().hasSelection()) {
        const QString selection = copied(&reference);
        QVERIFY(!selection.isEmpty());
        QCOMPARE(copied(memo), selection);
    } else {
        // A selection looks a little different: no mark for the line end inside a block.
        QVERIFY(looksTheSame(memo, &reference));
    }
}

// Both the widget alone and the move list of the main window, which needs the application object
// of the program.
int main(int argc, char* argv[]) {
    trasa::Application application(argc, argv);
    TestMoveList alone;
    TestMoveListInWindow inWindow;
    const int aloneFailed = QTest::qExec(&alone, argc, argv);
    return QTest::qExec(&inWindow, argc, argv) + aloneFailed;
}

#include "tst_move_list.moc"
