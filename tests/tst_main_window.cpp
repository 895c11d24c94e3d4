#include "application.h"
#include "cp1250.h"
#include "font_chooser.h"
#include "io_error.h"
#include "main_window.h"
#include "map_reader.h"
#include "modal.h"
#include "picture_window.h"
#include "route.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// The first example map: a cut corner, four rows of four.
const QByteArray kCorner = "S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n";
const QString kCornerListing = QStringLiteral("4 S::X\n3 XX:X\n2 XX:X\n1 XXCX");
const QString kCornerMoves = QStringLiteral("1,0\n0,-1\n-1,0\n0,0");

// The second: a straight route in one row.
const QByteArray kStraight = "S:::C\n";
const QString kStraightListing = QStringLiteral("5 S:::C");
const QString kStraightMoves = QStringLiteral("1,0\n0,0\n0,0\n0,0");

// A route that winds through 259 rows of 259 cells, long enough to fill any write buffer.
QByteArray windingMap() {
    constexpr int kSide = 259;
    QByteArray map;
    for (int y = 1; y <= kSide; ++y) {
        QByteArray row(kSide, 'X');
        if (y % 2 == 1)
            row.fill(':');
        else
            row[y % 4 == 2 ? kSide - 1 : 0] = ':';
        if (y == 1)
            row[0] = 'S';
        map += row + '\n';
    }
    return map;
}

// What a memo holding `text` shows after the lines have been appended one by one.
QString appendedOneByOne(const QString& text, const QStringList& lines) {
    QPlainTextEdit memo;
    memo.setPlainText(text);
    for (const QString& line : lines)
        memo.appendPlainText(line);
    return memo.toPlainText();
}

// Types ASCII text into a memo, a line end as the Return key.
void type(QPlainTextEdit* memo, const QString& text) {
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// The parts of the font dialog.
FontChooser* fontChooser(QWidget* dialog) {
    return dialog->findChild<FontChooser*>();
}
QComboBox* colourChoice(QWidget* dialog) {
    return dialog->findChild<QComboBox*>();
}
void confirm(QWidget* dialog) {
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Something a user does in a memo.
using MemoAction = std::function<void(QPlainTextEdit*)>;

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

Q_DECLARE_METATYPE(MemoAction)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decodesWindows1250_data();
    void decodesWindows1250();

    void startsWithTheDesignedState();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void labelsFitTheirCaptions();
    void tabVisitsTheControlsInDesignedOrder();

    void startRunListsTracesAndWrites();
    void secondRunListsOnlyItsMapButKeepsAllMoves();
    void typedTextBeforeARun_data();
    void typedTextBeforeARun();
    void mapWithoutLines();
    void memosShowTheirLastLines();
    void listingLinesAreNeverBroken();
    void moveListActsAsLinesAddedOneByOne_data();
    void moveListActsAsLinesAddedOneByOne();
    void listingShowsCentralEuropeanLetters();

    void failedRunKeepsWhatWasDoneBefore_data();
    void failedRunKeepsWhatWasDoneBefore();
    void fullDiskKeepsTheMovesWrittenBefore();

    void openDialogChoosesTheMapFile();
    void saveDialogChoosesTheMoveFile_data();
    void saveDialogChoosesTheMoveFile();
    void saveDialogStartsFromTheLastChoice();
    void fileDialogStartsCleanAtEveryUse_data();
    void fileDialogStartsCleanAtEveryUse();
    void fontDialogChangesTheListingOnly();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void filesGivenAtStartAreConfirmed_data();
    void filesGivenAtStartAreConfirmed();
    void qtDialogsSpeakCzech_data();
    void qtDialogsSpeakCzech();
    void fontDialogConfirmsWithReturnFromAnyField_data();
    void fontDialogConfirmsWithReturnFromAnyField();
    void fontSampleShowsTheChosenColour();
    void familyChangeKeepsTheUprightStyle_data();
    void familyChangeKeepsTheUprightStyle();
    void fontFamiliesAreListedOnce();
    void typedFileIsConfirmedOverASelectedFolder();
    void fileDialogsKeepTheirSize_data();
    void fileDialogsKeepTheirSize();
    void droppedFileBecomesTheMap_data();
    void droppedFileBecomesTheMap();

    void startRunEndsWithThePictureShownModally();
    void pictureButtonShowsTheLastPainting();

    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();

    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();

private:
    QString file(const QString& name) const { return dir_->filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    static QByteArray readFile(const QString& path);
    void setPaths(const QString& mapPath, const QString& movePath);
    // Clicks Start; the text of the error box that the run shows (closed again), empty if none.
    QString clickStart();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<PictureWindow> picture_;
};

void TestMainWindow::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    form_ = std::make_unique<MainWindow>();
    picture_ = std::make_unique<PictureWindow>();
    Form2 = picture_.get();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestMainWindow::cleanup() {
    picture_.reset();
    form_.reset();
    dir_.reset();
}

QString TestMainWindow::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray TestMainWindow::readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

void TestMainWindow::setPaths(const QString& mapPath, const QString& movePath) {
    form_->edVstup->setText(mapPath);
    form_->edTXT->setText(movePath);
}

QString TestMainWindow::clickStart() {
    QString shown;
    clickWithModal(form_->btStart, [&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
        }
    });
    return shown;
}

void TestMainWindow::decodesWindows1250_data() {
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
    QTest::newRow("undefined 0x81") << 0x81 << QString(QChar(0xFFFD));
    QTest::newRow("undefined 0x98") << 0x98 << QString(QChar(0xFFFD));
}

void TestMainWindow::decodesWindows1250() {
    QFETCH(int, byte);
    QFETCH(QString, expected);
    const std::string bytes{'<', static_cast<char>(byte), '>'};
    QCOMPARE(trasa::fromCp1250(bytes), u'<' + expected + u'>');
}

void TestMainWindow::startsWithTheDesignedState() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form_->frameGeometry(), QRect(158, 145, 1088, 692));
    QCOMPARE(form_->Memo1->toPlainText(), QString());
    QCOMPARE(form_->Memo2->toPlainText(), QString());
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy :"));
    QCOMPARE(form_->edVstup->text(), QStringLiteral("C:\\02\\mapa01.txt"));
    QCOMPARE(form_->edTXT->text(), QStringLiteral("C:\\02\\a.txt"));
    QVERIFY(!form_->edVstup->isEnabled());
    QVERIFY(!form_->edTXT->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form_->btFont);

    const QFont listing = form_->Memo1->font();
    QCOMPARE(listing.family(), QStringLiteral("Courier"));
    QCOMPARE(listing.pointSize(), 10);
    QVERIFY(listing.bold());
    QCOMPARE(QFontInfo(listing).pixelSize(), 13);
    for (QWidget* control : std::initializer_list<QWidget*>{
             form_->btFont, form_->edVstup, form_->btJinaMapa, form_->btStart, form_->lbRozmer,
             form_->lbPopisek, form_->btKonec, form_->lbPopisek2, form_->edTXT, form_->Button1,
             form_->Button2}) {
        QCOMPARE(control->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(control->font().pointSize(), 8);
        QVERIFY(!control->font().bold());
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 11);
    }
    QCOMPARE(form_->Memo2->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(form_->Memo2->font()).pixelSize(), 11);
}

void TestMainWindow::controlsStandWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 8, 769, 649) << QString();
    QTest::newRow("btStart") << "btStart" << QRect(784, 8, 289, 57) << "Start";
    QTest::newRow("Bevel1") << "Bevel1" << QRect(784, 72, 289, 169) << QString();
    QTest::newRow("edVstup") << "edVstup" << QRect(880, 88, 185, 23) << "C:\\02\\mapa01.txt";
    QTest::newRow("btJinaMapa") << "btJinaMapa" << QRect(960, 120, 97, 33) << "Jiná mapa";
    QTest::newRow("edTXT") << "edTXT" << QRect(879, 168, 186, 23) << "C:\\02\\a.txt";
    QTest::newRow("Button1") << "Button1" << QRect(959, 200, 97, 33) << "Jiný soubor";
    QTest::newRow("btFont") << "btFont" << QRect(784, 248, 289, 73) << "Změň font";
    QTest::newRow("Button2") << "Button2" << QRect(784, 360, 289, 33)
                             << "Zobrazit graficky (další okno)";
    QTest::newRow("Memo2") << "Memo2" << QRect(784, 400, 145, 201) << QString();
    QTest::newRow("btKonec") << "btKonec" << QRect(784, 608, 291, 49) << "Konec";
}

void TestMainWindow::controlsStandWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(form_->rect().contains(geometry));
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->text(), caption);

    // Resizing the window moves nothing.
    form_->resize(600, 400);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindow::labelsFitTheirCaptions() {
    QCOMPARE(form_->lbPopisek->pos(), QPoint(792, 93));
    QCOMPARE(form_->lbRozmer->pos(), QPoint(792, 128));
    QCOMPARE(form_->lbPopisek2->pos(), QPoint(792, 173));
    for (QLabel* label : {form_->lbPopisek, form_->lbRozmer, form_->lbPopisek2})
        QCOMPARE(label->size(), label->sizeHint());

    setPaths(writeFile(QStringLiteral("mapa.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(form_->lbRozmer->pos(), QPoint(792, 128));
    QCOMPARE(form_->lbRozmer->size(), form_->lbRozmer->sizeHint());
}

void TestMainWindow::tabVisitsTheControlsInDesignedOrder() {
    const QStringList expected = {"Memo1",   "btJinaMapa", "btStart", "btKonec",
                                  "Button1", "Memo2",      "Button2", "btFont"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QCOMPARE(form_->Memo1->toPlainText(), QString());
}

void TestMainWindow::startRunListsTracesAndWrites() {
    // Non-ASCII names make sure that the paths reach the file system intact.
    const QString movePath = file(QStringLiteral("trasa řídká.txt"));
    setPaths(writeFile(QStringLiteral("mapa čtyři.txt"), kCorner), movePath);

    QCOMPARE(clickStart(), QString());

    QCOMPARE(form_->Memo1->toPlainText(), kCornerListing);
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(form_->Memo2->toPlainText(), kCornerMoves);
    QCOMPARE(readFile(movePath), QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"));
    QCOMPARE(readFile(form_->edVstup->text()), kCorner);
    QCOMPARE(form_->edTXT->text(), movePath);
}

void TestMainWindow::secondRunListsOnlyItsMapButKeepsAllMoves() {
    const QString movePath = file(QStringLiteral("a.txt"));
    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), movePath);
    QCOMPARE(clickStart(), QString());
    form_->edVstup->setText(writeFile(QStringLiteral("straight.txt"), kStraight));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(form_->Memo1->toPlainText(), kStraightListing);
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy : 5 x 1"));
    QCOMPARE(form_->Memo2->toPlainText(), kCornerMoves + u'\n' + kStraightMoves);
    QCOMPARE(readFile(movePath), QByteArray("1,0\r\n0,0\r\n0,0\r\n0,0\r\n"));
}

void TestMainWindow::typedTextBeforeARun_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("one line") << QStringLiteral("moje poznamka");
    QTest::newRow("ending in a line end") << QStringLiteral("poznamka\n");
    QTest::newRow("with an empty line") << QStringLiteral("a\n\nb");
}

void TestMainWindow::typedTextBeforeARun() {
    QFETCH(QString, typed);
    type(form_->Memo1, typed);
    type(form_->Memo2, typed);
    QCOMPARE(form_->Memo2->toPlainText(), typed);

    setPaths(writeFile(QStringLiteral("mapa.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(form_->Memo1->toPlainText(), kCornerListing);
    QCOMPARE(form_->Memo2->toPlainText(), appendedOneByOne(typed, kCornerMoves.split(u'\n')));
}

void TestMainWindow::memosShowTheirLastLines() {
    type(form_->Memo2, QStringLiteral("poznamka"));
    form_->Memo2->moveCursor(QTextCursor::Start);
    setPaths(writeFile(QStringLiteral("winding.txt"), windingMap()), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());

    for (QPlainTextEdit* memo : {form_->Memo1, form_->Memo2}) {
        QVERIFY(memo->textCursor().atEnd());
        const QScrollBar* bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }
}

// A wide map's listing lines stay whole and the listing scrolls sideways; the short move lines of
// Memo2 still wrap where they must.
void TestMainWindow::listingLinesAreNeverBroken() {
    const QByteArray wide = QByteArray("S") + QByteArray(258, ':') + "C\r\n";
    setPaths(writeFile(QStringLiteral("wide.txt"), wide + QByteArray(260, 'X') + "\r\n"),
             file(QStringLiteral("a.txt")));
    type(form_->Memo2, QString(200, u'w'));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(form_->Memo1->blockCount(), 2);
    for (QTextBlock block = form_->Memo1->document()->begin(); block.isValid();
         block = block.next())
        QCOMPARE(block.layout()->lineCount(), 1);
    QVERIFY(form_->Memo1->horizontalScrollBar()->maximum() > 0);
    // Shown from the line numbers on, the last line in view.
    QCOMPARE(form_->Memo1->horizontalScrollBar()->value(), 0);
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(),
             form_->Memo1->verticalScrollBar()->maximum());
    QVERIFY(form_->Memo2->document()->firstBlock().layout()->lineCount() > 1);
}

void TestMainWindow::moveListActsAsLinesAddedOneByOne_data() {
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
void TestMainWindow::moveListActsAsLinesAddedOneByOne() {
    QFETCH(MemoAction, act);
    QPlainTextEdit* memo = form_->Memo2;
    QPlainTextEdit reference(form_.get());
    reference.setGeometry(memo->geometry().translated(-300, 0));
    reference.setFont(memo->font());
    reference.setVerticalScrollBarPolicy(memo->verticalScrollBarPolicy());
    reference.setHorizontalScrollBarPolicy(memo->horizontalScrollBarPolicy());
    reference.show();

    const QString typed = QStringLiteral("poznamka");
    type(memo, typed);
    type(&reference, typed);
    const QString movePath = file(QStringLiteral("a.txt"));
    for (const QByteArray& map : {kCorner, windingMap()}) {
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

void TestMainWindow::mapWithoutLines() {
    const QString movePath = file(QStringLiteral("a.txt"));
    setPaths(writeFile(QStringLiteral("empty.txt"), QByteArray()), movePath);
    QCOMPARE(clickStart(), QString());
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy : 0 x 0"));
    QCOMPARE(form_->Memo1->toPlainText(), QString());
    QCOMPARE(form_->Memo2->toPlainText(), QString());
    QCOMPARE(readFile(movePath), QByteArray());
}

void TestMainWindow::listingShowsCentralEuropeanLetters() {
    setPaths(writeFile(QStringLiteral("mapa.txt"), "S:C\r\n\x8A\x8E\xE8\xF8\x9E\x9A\xEC\xF9\r\n"),
             file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("3 S:C\n7 ŠŽčřžšěů"));
}

void TestMainWindow::failedRunKeepsWhatWasDoneBefore_data() {
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("moveName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("mapRead");

    const QString refused = QStringLiteral("Soubor s trasou nesmí být soubor mapy.");
    QTest::newRow("map file missing") << "none.txt"
                                      << "b-moves.txt"
                                      << "File not found." << false;
    QTest::newRow("move folder missing") << "b.txt"
                                         << "missing/b-moves.txt"
                                         << "Invalid filename." << true;
    QTest::newRow("move file is the map") << "b.txt"
                                          << "b.txt" << refused << true;
    QTest::newRow("same map through .") << "b.txt"
                                        << "./b.txt" << refused << true;
    QTest::newRow("same map through ..") << "b.txt"
                                         << "sub/../b.txt" << refused << true;
    QTest::newRow("same map through a hard link") << "b.txt"
                                                  << "hard.txt" << refused << true;
#ifdef Q_OS_UNIX
    QTest::newRow("same map through a symbolic link") << "b.txt"
                                                      << "soft.txt" << refused << true;
#endif
}

void TestMainWindow::failedRunKeepsWhatWasDoneBefore() {
    QFETCH(QString, mapName);
    QFETCH(QString, moveName);
    QFETCH(QString, error);
    QFETCH(bool, mapRead);

    const QString firstMoves = file(QStringLiteral("a-moves.txt"));
    setPaths(writeFile(QStringLiteral("a.txt"), kCorner), firstMoves);
    QCOMPARE(clickStart(), QString());

    const QString secondMap = writeFile(QStringLiteral("b.txt"), kStraight);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
    std::filesystem::create_hard_link(toPath(secondMap), toPath(file(QStringLiteral("hard.txt"))));
#ifdef Q_OS_UNIX
    std::filesystem::create_symlink(toPath(secondMap), toPath(file(QStringLiteral("soft.txt"))));
#endif

    setPaths(file(mapName), file(moveName));
    QCOMPARE(clickStart(), error);

    QCOMPARE(form_->Memo1->toPlainText(), mapRead ? kStraightListing : QString());
    QCOMPARE(form_->lbRozmer->text(), mapRead ? QStringLiteral("Rozměr mapy : 5 x 1")
                                              : QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(form_->Memo2->toPlainText(), kCornerMoves);
    QCOMPARE(readFile(secondMap), kStraight);
    QCOMPARE(readFile(firstMoves), QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"));
    QCOMPARE(form_->edVstup->text(), file(mapName));
    QCOMPARE(form_->edTXT->text(), file(moveName));
}

void TestMainWindow::fullDiskKeepsTheMovesWrittenBefore() {
#ifdef Q_OS_LINUX
    const QString mapPath = writeFile(QStringLiteral("winding.txt"), windingMap());

    // What the core hands out before the write fails, and what a complete run writes.
    QStringList before;
    trasa::Grid grid;
    const trasa::MapInfo map = trasa::readMap(
        grid, toPath(mapPath), [](std::string_view) {}, [](int, int) {});
    const trasa::Grid fresh = grid;
    try {
        trasa::traceRoute(grid, map.start, "/dev/full",
                          [&before](std::string_view line) { before << trasa::fromCp1250(line); });
        QFAIL("writing to /dev/full did not fail");
    } catch (const trasa::EInOutError&) {
    }
    QStringList all;
    grid = fresh;
    trasa::traceRoute(grid, map.start, toPath(file(QStringLiteral("all.txt"))),
                      [&all](std::string_view line) { all << trasa::fromCp1250(line); });
    QVERIFY(!before.isEmpty());
    QVERIFY(before.size() < all.size());

    const QString typed = QStringLiteral("poznamka");
    type(form_->Memo2, typed);
    setPaths(mapPath, QStringLiteral("/dev/full"));
    QCOMPARE(clickStart(), QStringLiteral("I/O error 112."));
    QCOMPARE(form_->Memo2->toPlainText(), appendedOneByOne(typed, before));
    QCOMPARE(form_->lbRozmer->text(), QStringLiteral("Rozměr mapy : 259 x 259"));
#else
    QSKIP("needs /dev/full");
#endif
}

void TestMainWindow::openDialogChoosesTheMapFile() {
    const QString chosen = file(QStringLiteral("nová mapa.txt")); // need not exist
    clickWithModal(form_->btJinaMapa, [this, &chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog, form_->OpenDialog1.current());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->nameFilters(), QStringList(QStringLiteral("textové soubory (*.txt)")));
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    QCOMPARE(form_->edVstup->text(), QDir::toNativeSeparators(chosen));

    // A name typed and then cancelled is not where the dialog starts the next time.
    clickWithModal(form_->btJinaMapa, [&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QCOMPARE(dialog->selectedFiles(), QStringList(chosen));
        dialog->selectFile(chosen + QStringLiteral(".jina"));
        dialog->reject();
    });
    QCOMPARE(form_->edVstup->text(), QDir::toNativeSeparators(chosen));
    clickWithModal(form_->btJinaMapa, [&chosen](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(chosen));
    });

    QCOMPARE(clickStart(), QStringLiteral("File not found."));
}

void TestMainWindow::saveDialogChoosesTheMoveFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed without extension") << "moves" << false << "moves.txt";
    QTest::newRow("existing .txt") << "moves.txt" << true << "moves.txt";
    QTest::newRow("upper case") << "MOVES.TXT" << true << "MOVES.TXT";
    QTest::newRow("mixed case") << "moves.tXt" << false << "moves.tXt";
    QTest::newRow("other extension") << "moves.dat" << true << "moves.dat.txt";
    QTest::newRow(".txt inside the name") << "moves.txt.bak" << false << "moves.txt.bak.txt";
    QTest::newRow("only the extension's letters") << "movestxt" << false << "movestxt.txt";
}

void TestMainWindow::saveDialogChoosesTheMoveFile() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, expected);
    const QString chosen = exists ? writeFile(name, "old") : file(name);

    clickWithModal(form_->Button1, [this, &chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog, form_->SaveDialog1.current());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList(QStringLiteral("textové soubory (*.txt)")));
        QCOMPARE(dialog->defaultSuffix(), QString());
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });

    QCOMPARE(form_->edTXT->text(), QDir::toNativeSeparators(file(expected)));
    QCOMPARE(QFile::exists(chosen), exists);
    if (exists)
        QCOMPARE(readFile(chosen), QByteArray("old"));
}

void TestMainWindow::saveDialogStartsFromTheLastChoice() {
    const QString chosen = file(QStringLiteral("moves"));
    clickWithModal(form_->Button1, [&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    clickWithModal(form_->Button1, [&chosen](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(chosen));
    });
}

void TestMainWindow::fileDialogStartsCleanAtEveryUse_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Jiná mapa") << "btJinaMapa";
    QTest::newRow("Jiný soubor") << "Button1";
}

void TestMainWindow::fileDialogStartsCleanAtEveryUse() {
    QFETCH(QString, button);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    const auto nameField = [](QFileDialog* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    };
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
    const QString folder = file(QStringLiteral("sub"));

    // Browsed to a folder, typed a name, cancelled: the dialog goes, and none of it stays.
    QPointer<QFileDialog> first;
    clickWithModal(pushButton, [&](QWidget* modal) {
        first = qobject_cast<QFileDialog*>(modal);
        QVERIFY(first);
        first->setDirectory(folder);
        first->selectFile(QStringLiteral("napsany.txt"));
        first->reject();
    });
    QVERIFY(first.isNull());
    clickWithModal(pushButton, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
        QCOMPARE(nameField(dialog), QString());
        // Its history holds no folder but the one it shows.
        QCOMPARE(dialog->history(), QStringList(QDir::toNativeSeparators(QDir::currentPath())));
        dialog->selectFile(folder + QStringLiteral("/zvoleny.txt"));
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });

    // The next use starts in the folder of the confirmed name, with that name.
    clickWithModal(pushButton, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QCOMPARE(dialog->directory().absolutePath(), folder);
        QCOMPARE(nameField(dialog), QStringLiteral("zvoleny.txt"));
    });
    QVERIFY(!form_->OpenDialog1.current() && !form_->SaveDialog1.current());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window == form_.get(), qPrintable(window->objectName()));
}

void TestMainWindow::fontDialogChangesTheListingOnly() {
    const QFont memo2Font = form_->Memo2->font();
    const QPalette memo2Palette = form_->Memo2->palette();
    const QFont buttonFont = form_->btFont->font();
    const QFont chosen(QStringLiteral("Liberation Serif"), 14, QFont::Bold);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);

    clickWithModal(form_->btFont, [this, &chosen, &windowText](QWidget* modal) {
        QVERIFY(modal);
        QCOMPARE(modal, form_->FontDialog1.current());
        const QFont start = fontChooser(modal)->currentFont();
        const QFont designed(QStringLiteral("MS Sans Serif"), 8);
        QCOMPARE(QFontInfo(start).family(), QFontInfo(designed).family());
        QCOMPARE(start.pointSize(), 8);
        QVERIFY(!start.bold());
        QVERIFY(fontChooser(modal)->testOption(QFontDialog::NoButtons));

        // The window text colour first, then the sixteen standard colours.
        QComboBox* colours = colourChoice(modal);
        QCOMPARE(colours->count(), 17);
        QCOMPARE(colours->currentIndex(), 0);
        QCOMPARE(colours->itemIcon(0).pixmap(16, 12).toImage().pixelColor(8, 6), windowText);
        QCOMPARE(colours->itemText(10), QStringLiteral("Červená"));

        fontChooser(modal)->setCurrentFont(chosen);
        colours->setCurrentIndex(10);
        confirm(modal);
    });

    QCOMPARE(form_->Memo1->font().family(), chosen.family());
    QCOMPARE(form_->Memo1->font().pointSize(), 14);
    QVERIFY(form_->Memo1->font().bold());
    QCOMPARE(form_->Memo1->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(form_->Memo2->font(), memo2Font);
    QCOMPARE(form_->Memo2->palette(), memo2Palette);
    QCOMPARE(form_->btFont->font(), buttonFont);
    QVERIFY(!form_->FontDialog1.current());

    // The next use starts from this choice; confirming the window text colour brings it back.
    clickWithModal(form_->btFont, [this, &chosen](QWidget* modal) {
        const QFont start = fontChooser(modal)->currentFont();
        QCOMPARE(start.family(), chosen.family());
        QCOMPARE(start.pointSize(), 14);
        QCOMPARE(colourChoice(modal)->currentIndex(), 10);
        colourChoice(modal)->setCurrentIndex(0);
        confirm(modal);
    });
    QCOMPARE(form_->Memo1->palette().color(QPalette::Text), windowText);
}

void TestMainWindow::qtDialogsSpeakCzech_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("open") << "btJinaMapa"
                          << QStringList{"Hledat v:", "Název &souboru:", "Soubory typu:"};
    QTest::newRow("save") << "Button1" << QStringList{"Hledat v:", "Název &souboru:"};
    QTest::newRow("font") << "btFont" << QStringList{"&Velikost",   "Efekty",  "Vzorek",
                                                     "&Podtrhnout", "&Barva:", "Storno"};
}

// Qt's own texts in the dialogs, next to the program's.
void TestMainWindow::qtDialogsSpeakCzech() {
    QFETCH(QString, button);
    QFETCH(QStringList, texts);
    QStringList shown;
    clickWithModal(form_->findChild<QPushButton*>(button), [&shown](QWidget* modal) {
        QVERIFY(modal);
        for (const QLabel* label : modal->findChildren<QLabel*>())
            shown << label->text();
        for (const QGroupBox* group : modal->findChildren<QGroupBox*>())
            shown << group->title();
        for (const QAbstractButton* control : modal->findChildren<QAbstractButton*>())
            shown << control->text();
    });
    for (const QString& text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text + " not in " + shown.join(u'|')));
}

void TestMainWindow::fontDialogConfirmsWithReturnFromAnyField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* field : {"family list", "style list", "size field", "underline", "colours"}) {
        QTest::addRow("%s, Return", field) << field << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("%s, keypad Enter", field)
            << field << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

void TestMainWindow::fontDialogConfirmsWithReturnFromAnyField() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    bool stillOpen = true;
    clickWithModal(form_->btFont, [&](QWidget* modal) {
        QVERIFY(modal);
        // OK is this dialog's default button; the main window has none
        // (returnPressesTheFocusedButton).
        QVERIFY(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isDefault());
        FontChooser* chooser = fontChooser(modal);
        chooser->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 14));
        const QList<QListView*> lists = chooser->findChildren<QListView*>();
        QWidget* target = nullptr;
        if (field == "family list")
            target = lists.value(0);
        else if (field == "style list")
            target = lists.value(1);
        else if (field == "colours")
            target = colourChoice(modal);
        for (const QLabel* label : chooser->findChildren<QLabel*>())
            if (field == "size field" && label->text() == QStringLiteral("&Velikost"))
                target = label->buddy();
        for (QCheckBox* box : chooser->findChildren<QCheckBox*>())
            if (field == "underline" && box->text() == QStringLiteral("&Podtrhnout"))
                target = box;
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        stillOpen = modal->isVisible();
    });
    QVERIFY(!stillOpen);
    QCOMPARE(form_->Memo1->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(form_->Memo1->font().pointSize(), 14);
}

void TestMainWindow::fontSampleShowsTheChosenColour() {
    clickWithModal(form_->btFont, [](QWidget* modal) {
        QVERIFY(modal);
        const QLineEdit* sample = nullptr;
        for (const QLineEdit* edit : fontChooser(modal)->findChildren<QLineEdit*>())
            if (qobject_cast<QGroupBox*>(edit->parentWidget()))
                sample = edit;
        QVERIFY(sample);
        QCOMPARE(sample->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::WindowText));
        colourChoice(modal)->setCurrentIndex(10);
        QCOMPARE(sample->palette().color(QPalette::Text), QColor(255, 0, 0));
    });
}

void TestMainWindow::familyChangeKeepsTheUprightStyle_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    // Families whose upright style is not called "Regular", and one whose is.
    QTest::newRow("Book") << "DejaVu Sans"
                          << "Book";
    QTest::newRow("Roman") << "C059"
                           << "Roman";
    QTest::newRow("Regular") << "Liberation Serif"
                             << "Regular";
}

void TestMainWindow::familyChangeKeepsTheUprightStyle() {
    QFETCH(QString, family);
    QFETCH(QString, style);
    if (!QFontDatabase::hasFamily(family))
        QSKIP("the family is not installed");
    QString chosen;
    clickWithModal(form_->btFont, [&](QWidget* modal) {
        QVERIFY(modal);
        FontChooser* chooser = fontChooser(modal);
        // Opened in the upright style of its own font.
        QVERIFY(!chooser->currentFont().italic());
        QCOMPARE(chooser->currentFont().weight(), QFont::Normal);
        QListView* families = chooser->findChildren<QListView*>().value(0);
        const QModelIndexList rows = families->model()->match(
            families->model()->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        families->setCurrentIndex(rows.first());
        chosen = chooser->currentFont().styleName();
    });
    QCOMPARE(chosen, style);
}

// A family that two foundries provide appears once, by its name, also on the next opening.
void TestMainWindow::fontFamiliesAreListedOnce() {
    for (int opening = 0; opening < 2; ++opening) {
        clickWithModal(form_->btFont, [](QWidget* modal) {
            QVERIFY(modal);
            FontChooser* chooser = fontChooser(modal);
            QListView* families = chooser->findChildren<QListView*>().value(0);
            QStringList names;
            for (int row = 0; row < families->model()->rowCount(); ++row)
                names << families->model()->index(row, 0).data().toString();
            QVERIFY(!names.isEmpty());
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
            for (const QString& name : names)
                QVERIFY2(!name.endsWith(u']'), qPrintable(name));
            const QString last = names.last();
            families->setCurrentIndex(families->model()->index(int(names.size()) - 1, 0));
            QCOMPARE(chooser->currentFont().family(), last);
            confirm(modal);
        });
    }
}

// Qt's dialog keeps a folder selected in its list while a name is typed, and Return would then
// change into that folder; the typed name of an existing file wins.
void TestMainWindow::typedFileIsConfirmedOverASelectedFolder() {
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("q")));
    const QString map = writeFile(QStringLiteral("q/mapa.txt"), kCorner);
    form_->OpenDialog1.confirm(file(QStringLiteral("jina.txt")));
    clickWithModal(form_->btJinaMapa, [this, &map](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(list && name);
        QModelIndex folder;
        QTRY_VERIFY((folder = list->model()
                                  ->match(list->rootIndex().model()->index(0, 0, list->rootIndex()),
                                          Qt::DisplayRole, QStringLiteral("q"), 1, Qt::MatchExactly)
                                  .value(0))
                        .isValid());
        // As for a user typing, the name field has the keyboard: Qt leaves its text alone then.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->setText(map);
        list->selectionModel()->select(folder, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        Q_UNUSED(this);
    });
    QCOMPARE(form_->edVstup->text(), QDir::toNativeSeparators(map));
}

void TestMainWindow::fileDialogsKeepTheirSize_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("open") << "btJinaMapa";
    QTest::newRow("save") << "Button1";
}

// Large enough at first for the size, type and date columns; afterwards as the user left it.
void TestMainWindow::fileDialogsKeepTheirSize() {
    QFETCH(QString, button);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    QSize opened;
    clickWithModal(pushButton, [&opened](QWidget* modal) {
        QVERIFY(modal);
        opened = modal->size();
        modal->resize(900, 650);
    });
    QCOMPARE(opened, QSize(800, 500));
    clickWithModal(pushButton, [&opened](QWidget* modal) { opened = modal->size(); });
    QCOMPARE(opened, QSize(900, 650));
}

void TestMainWindow::cancelledDialogChangesNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Jiná mapa") << "btJinaMapa";
    QTest::newRow("Jiný soubor") << "Button1";
    QTest::newRow("Změň font") << "btFont";
}

void TestMainWindow::cancelledDialogChangesNothing() {
    QFETCH(QString, button);
    const QString mapPath = form_->edVstup->text();
    const QString movePath = form_->edTXT->text();
    const QFont listingFont = form_->Memo1->font();
    const QPalette listingPalette = form_->Memo1->palette();
    bool opened = false;

    clickWithModal(form_->findChild<QPushButton*>(button), [this, &opened](QWidget* modal) {
        opened = modal != nullptr;
        if (auto* fileDialog = qobject_cast<QFileDialog*>(modal))
            fileDialog->selectFile(file(QStringLiteral("jiny.txt")));
        if (QFontDialog* fonts = modal->findChild<QFontDialog*>()) {
            fonts->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 20));
            colourChoice(modal)->setCurrentIndex(10);
        }
        modal->close();
    });

    QVERIFY(opened);
    QCOMPARE(form_->edVstup->text(), mapPath);
    QCOMPARE(form_->edTXT->text(), movePath);
    QCOMPARE(form_->Memo1->font(), listingFont);
    QCOMPARE(form_->Memo1->palette(), listingPalette);
    QVERIFY(!QFile::exists(file(QStringLiteral("jiny.txt"))));

    // The font dialog starts again from its designed font and colour.
    if (button == QStringLiteral("btFont")) {
        clickWithModal(form_->btFont, [](QWidget* modal) {
            QCOMPARE(fontChooser(modal)->currentFont().pointSize(), 8);
            QCOMPARE(colourChoice(modal)->currentIndex(), 0);
        });
    }
}

void TestMainWindow::filesGivenAtStartAreConfirmed_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("shownMoves"); // in edTXT, in the test's folder unless absolute
    QTest::newRow("map only") << "mapa.txt" << QString() << "C:\\02\\a.txt";
    QTest::newRow("moves without extension") << "mapa.txt"
                                             << "tahy"
                                             << "tahy.txt";
    QTest::newRow("moves ending in .TXT") << "mapa.txt"
                                          << "TAHY.TXT"
                                          << "TAHY.TXT";
}

// Files given on the command line, and a dropped map, count as confirmed in the dialogs.
void TestMainWindow::filesGivenAtStartAreConfirmed() {
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QFETCH(QString, shownMoves);
    const QString movePath = moves.isEmpty() ? moves : file(moves);
    form_->confirmFiles(file(map), movePath);

    QCOMPARE(form_->edVstup->text(), QDir::toNativeSeparators(file(map)));
    QCOMPARE(form_->edTXT->text(),
             moves.isEmpty() ? shownMoves : QDir::toNativeSeparators(file(shownMoves)));
    clickWithModal(form_->btJinaMapa, [this, &map](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(file(map)));
    });
    if (!moves.isEmpty()) {
        clickWithModal(form_->Button1, [&movePath](QWidget* modal) {
            QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(movePath));
        });
    }
}

void TestMainWindow::droppedFileBecomesTheMap_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("urls"); // a plain name: a file in the test's folder
    QTest::addColumn<int>("actions");
    QTest::addColumn<QString>("map"); // empty: the drop is refused

    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("one file") << "Form1" << QStringList{"mapa.txt"} << copyOrMove << "mapa.txt";
    QTest::newRow("several files")
        << "Form1" << QStringList{"b.txt", "a.txt"} << copyOrMove << "b.txt";
    QTest::newRow("onto the listing")
        << "Memo1" << QStringList{"mapa.txt"} << copyOrMove << "mapa.txt";
    QTest::newRow("onto the path field")
        << "edVstup" << QStringList{"mapa.txt"} << copyOrMove << "mapa.txt";
    QTest::newRow("web address") << "Form1" << QStringList{"https://example.org/mapa.txt"}
                                 << copyOrMove << QString();
    QTest::newRow("web address first")
        << "Form1" << QStringList{"https://example.org/a.txt", "mapa.txt"} << copyOrMove
        << QString();
    QTest::newRow("folder") << "Form1" << QStringList{"."} << copyOrMove << QString();
    QTest::newRow("only a move offered")
        << "Form1" << QStringList{"mapa.txt"} << int(Qt::MoveAction) << QString();
    QTest::newRow("web address onto the listing")
        << "Memo1" << QStringList{"https://example.org/mapa.txt"} << copyOrMove << QString();
}

void TestMainWindow::droppedFileBecomesTheMap() {
    QFETCH(QString, target);
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, map);

    QWidget* widget = form_.get();
    if (target == QStringLiteral("Memo1"))
        widget = form_->Memo1->viewport();
    else if (target != QStringLiteral("Form1"))
        widget = form_->findChild<QWidget*>(target);
    QMimeData data;
    QList<QUrl> addresses;
    for (const QString& url : urls)
        addresses << (url.contains(u':') ? QUrl(url) : QUrl::fromLocalFile(file(url)));
    data.setUrls(addresses);
    const QString shownBefore = form_->edVstup->text();
    const QPoint centre = widget->rect().center();
    const auto possible = Qt::DropActions(actions);

    QDragEnterEvent enter(centre, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QCOMPARE(enter.isAccepted(), !map.isEmpty());
    QDropEvent drop(centre, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QCOMPARE(drop.isAccepted(), !map.isEmpty());

    QCOMPARE(form_->Memo1->toPlainText(), QString());
    if (map.isEmpty()) {
        QCOMPARE(form_->edVstup->text(), shownBefore);
        return;
    }
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(form_->edVstup->text(), QDir::toNativeSeparators(file(map)));
    clickWithModal(form_->btJinaMapa, [this, &map](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(file(map)));
    });
}

void TestMainWindow::startRunEndsWithThePictureShownModally() {
    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), file(QStringLiteral("a.txt")));
    bool shownModally = false;
    QImage painted;
    clickWithModal(form_->btStart, [&](QWidget* modal) {
        shownModally = modal == Form2 && Form2->isVisible();
        painted = Form2->Image1->canvas().image();
    });
    QVERIFY(shownModally);
    QVERIFY(!Form2->isVisible());

    // Cells of 150 pixels: the driven cell white, the cut corner navy, the goal entry yellow,
    // the start in the colours before it: money green inside the first painting's black pen.
    const auto centre = [&painted](int t, int r) {
        return painted.pixel((t - 1) * 150 + 75, (r - 1) * 150 + 75);
    };
    QCOMPARE(centre(2, 1), qRgb(255, 255, 255));
    QCOMPARE(centre(3, 1), qRgb(0, 0, 128));
    QCOMPARE(centre(3, 2), qRgb(255, 255, 255));
    QCOMPARE(centre(3, 4), qRgb(255, 255, 0));
    QCOMPARE(centre(1, 1), qRgb(192, 220, 192));
    QCOMPARE(painted.pixel(0, 0), qRgb(0, 0, 0));
}

void TestMainWindow::pictureButtonShowsTheLastPainting() {
    // Before any run the picture area shows the window's background.
    QImage shown;
    clickWithModal(form_->Button2, [&shown](QWidget* modal) {
        if (modal == Form2)
            shown = Form2->Image1->grab().toImage();
    });
    QVERIFY(!shown.isNull());
    const QRgb background = Form2->palette().color(Form2->backgroundRole()).rgb();
    QCOMPARE(shown.pixel(0, 0), background);
    QCOMPARE(shown.pixel(599, 599), background);

    setPaths(writeFile(QStringLiteral("corner.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    const QImage afterRun = Form2->Image1->canvas().image();

    // A run that fails after reading another map neither paints nor shows the window.
    setPaths(writeFile(QStringLiteral("straight.txt"), kStraight),
             file(QStringLiteral("missing/a.txt")));
    QCOMPARE(clickStart(), QStringLiteral("Invalid filename."));
    clickWithModal(form_->Button2, [&shown](QWidget* modal) {
        if (modal == Form2)
            shown = Form2->Image1->canvas().image();
    });
    QCOMPARE(shown, afterRun);
}

void TestMainWindow::returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    // The default map path names no file here, so Start ends in the error box.
    QTest::newRow("Start") << "btStart" << int(Qt::Key_Return) << "QMessageBox";
    QTest::newRow("Start, keypad Enter") << "btStart" << int(Qt::Key_Enter) << "QMessageBox";
    QTest::newRow("Jiná mapa") << "btJinaMapa" << int(Qt::Key_Return) << "QFileDialog";
    QTest::newRow("Jiný soubor") << "Button1" << int(Qt::Key_Return) << "QFileDialog";
    QTest::newRow("Změň font") << "btFont" << int(Qt::Key_Return) << "QDialog";
    QTest::newRow("Zobrazit graficky") << "Button2" << int(Qt::Key_Return) << "PictureWindow";
}

void TestMainWindow::returnPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, opens);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    pushButton->setFocus();
    QString opened;
    withModal([pushButton, key] { QTest::keyClick(pushButton, Qt::Key(key)); },
              [&opened](QWidget* modal) {
                  if (modal)
                      opened = QString::fromLatin1(modal->metaObject()->className());
              });
    QCOMPARE(opened, opens);
    QVERIFY(!pushButton->isDefault());
}

void TestMainWindow::closingTheWindowEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Konec") << "click";
    QTest::newRow("Return on Konec") << "return";
    QTest::newRow("title bar") << "title bar";
}

void TestMainWindow::closingTheWindowEndsTheProgram() {
    QFETCH(QString, how);
    QTimer::singleShot(0, form_.get(), [this, how] {
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(form_->btKonec, Qt::LeftButton);
        } else if (how == QStringLiteral("return")) {
            form_->btKonec->setFocus();
            QTest::keyClick(form_->btKonec, Qt::Key_Return);
        } else {
            form_->windowHandle()->close();
        }
    });
    // Should closing fail, this ends the loop with a status that closing never gives.
    QTimer::singleShot(5000, form_.get(), [] { QApplication::exit(-1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
}

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
