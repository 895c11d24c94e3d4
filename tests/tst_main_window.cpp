/*
 * Checks the main window against its designed state: texts, fonts, places, tab order, the Return
 * key, closing, and how it and the picture window fit the screen. The tests find controls by
 * object name in windows that the base class opens before each data row and closes after it, so no
 * row sees what another changed. Keys and clicks go straight to the widgets; where a modal window
 * is to open, a callback looks at it. `main` creates the program's own Application first, because
 * the windows and the focus depend on it.
 */
#include "application.h"
#include "window_test.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <initializer_list>
#include <memory>
#include <vector>

using trasa::Application;
using trasa::PictureWindow;

// QObject has to stay the first base, as moc requires. The helpers and the windows `form_` and
// `picture_` come from the other one.
class TestMainWindow : public QObject, protected WindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls `init` and `cleanup` around each data row and not just around each test, so a
    // row may resize, scroll or close its window freely.
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }

    void startsWithTheDesignedState();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void labelsFitTheirCaptions();
    void tabVisitsTheControlsInDesignedOrder();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void returnPressesOnlyTheFocusedButtonOnce_data();
    void returnPressesOnlyTheFocusedButtonOnce();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void windowsStayOnTheScreen_data();
    void windowsStayOnTheScreen();
};

void TestMainWindow::startsWithTheDesignedState() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form_->frameGeometry(), QRect(158, 145, 1088, 692));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), QString());
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->toPlainText(), QString());
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(), QStringLiteral("Rozměr mapy :"));
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QStringLiteral("C:\\02\\mapa01.txt"));
    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(), QStringLiteral("C:\\02\\a.txt"));
    // The disabled path fields take no focus, so the tab order below does not contain them.
    QVERIFY(!control<QLineEdit>(*form_, "edVstup")->isEnabled());
    QVERIFY(!control<QLineEdit>(*form_, "edTXT")->isEnabled());
    // The tab order test relies on this starting point: its first Tab leaves btFont.
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>(*form_, "btFont"));

    const QFont listing = control<QPlainTextEdit>(*form_, "Memo1")->font();
    QCOMPARE(listing.family(), QStringLiteral("Courier"));
    QCOMPARE(listing.pointSize(), 10);
    QVERIFY(listing.bold());
    // QFontInfo tells the size really used, where `font()` gives just what was asked for. At 96
    // dots per inch, 10 points are 10 * 96 / 72 = 13.3, so 13 pixels; the 8 points below give
    // 10.7, so 11.
    QCOMPARE(QFontInfo(listing).pixelSize(), 13);
    // The list type is written out because the pointers are of different classes, from which it
    // could not be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             control<QPushButton>(*form_, "btFont"), control<QLineEdit>(*form_, "edVstup"),
             control<QPushButton>(*form_, "btJinaMapa"), control<QPushButton>(*form_, "btStart"),
             control<QLabel>(*form_, "lbRozmer"), control<QLabel>(*form_, "lbPopisek"),
             control<QPushButton>(*form_, "btKonec"), control<QLabel>(*form_, "lbPopisek2"),
             control<QLineEdit>(*form_, "edTXT"), control<QPushButton>(*form_, "Button1"),
             control<QPushButton>(*form_, "Button2")}) {
        QCOMPARE(widget->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(widget->font().pointSize(), 8);
        QVERIFY(!widget->font().bold());
        QCOMPARE(QFontInfo(widget->font()).pixelSize(), 11);
    }
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->font().family(),
             QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(control<QPlainTextEdit>(*form_, "Memo2")->font()).pixelSize(), 11);
}

void TestMainWindow::controlsStandWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Compared for buttons and line edits only; the rows of other controls leave it empty.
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
    // Two pixels wider than the buttons above it: it ends at 784 + 291 = 1075, they at 1073. No
    // other control reaches as far right, so it decides the width the window needs.
    QTest::newRow("btKonec") << "btKonec" << QRect(784, 608, 291, 49) << "Konec";
}

void TestMainWindow::controlsStandWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Has to come before the resize below, after which a window 600 wide no longer holds the
    // controls that start at 784.
    QVERIFY(form_->rect().contains(geometry));
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->text(), caption);

    // Resizing the window moves nothing.
    form_->resize(600, 400);
    // Scrolling a cut window moves its controls, so this also shows that shrinking leaves the view
    // at its start.
    QCOMPARE(control->geometry(), geometry);
}

// A label's place is fixed while its size follows the text, so the check is repeated after a run
// has made one caption longer.
void TestMainWindow::labelsFitTheirCaptions() {
    QCOMPARE(control<QLabel>(*form_, "lbPopisek")->pos(), QPoint(792, 93));
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->pos(), QPoint(792, 128));
    QCOMPARE(control<QLabel>(*form_, "lbPopisek2")->pos(), QPoint(792, 173));
    for (QLabel* label : {control<QLabel>(*form_, "lbPopisek"), control<QLabel>(*form_, "lbRozmer"),
                          control<QLabel>(*form_, "lbPopisek2")})
        QCOMPARE(label->size(), label->sizeHint());

    // The 4 x 4 map adds its dimensions to the caption of lbRozmer, which must then grow without
    // moving its top left corner.
    setPaths(writeFile(QStringLiteral("mapa.txt"), kCorner), file(QStringLiteral("a.txt")));
    QCOMPARE(clickStart(), QString());
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->text(), QStringLiteral("Rozměr mapy : 4 x 4"));
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->pos(), QPoint(792, 128));
    QCOMPARE(control<QLabel>(*form_, "lbRozmer")->size(),
             control<QLabel>(*form_, "lbRozmer")->sizeHint());
}

void TestMainWindow::tabVisitsTheControlsInDesignedOrder() {
    const QStringList expected = {"Memo1",   "btJinaMapa", "btStart", "btKonec",
                                  "Button1", "Memo2",      "Button2", "btFont"};
    QStringList visited;
    // Eight Tabs go once round all eight stops and end on btFont, where they began. Each key is
    // sent to the widget that has the focus at that moment.
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    // Tab has to leave the memo and not be typed into it as a character.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), QString());
}

void TestMainWindow::returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // The exact class name from the meta-object, with its namespace; a derived class with a
    // meta-object of its own would not match.
    QTest::addColumn<QString>("opens");
    // The default map path names no file here, so Start ends in the error box.
    QTest::newRow("Start") << "btStart" << int(Qt::Key_Return) << "QMessageBox";
    QTest::newRow("Start, keypad Enter") << "btStart" << int(Qt::Key_Enter) << "QMessageBox";
    QTest::newRow("Jiná mapa") << "btJinaMapa" << int(Qt::Key_Return) << "QFileDialog";
    QTest::newRow("Jiný soubor") << "Button1" << int(Qt::Key_Return) << "QFileDialog";
    QTest::newRow("Změň font") << "btFont" << int(Qt::Key_Return) << "QDialog";
    QTest::newRow("Zobrazit graficky")
        << "Button2" << int(Qt::Key_Return) << "trasa::PictureWindow";
}

void TestMainWindow::returnPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, opens);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    pushButton->setFocus();
    QString opened;
    // The callback only notes the class of the window. If none opens, `opened` stays empty and the
    // comparison below fails with the name that was expected.
    withModal([pushButton, key] { QTest::keyClick(pushButton, Qt::Key(key)); },
              [&opened](QWidget* modal) {
                  if (modal)
                      opened = QString::fromLatin1(modal->metaObject()->className());
              });
    QCOMPARE(opened, opens);
}

void TestMainWindow::returnPressesOnlyTheFocusedButtonOnce_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Counted beyond the first press: 3 repeats make 4 key presses, which together may give one
    // click.
    QTest::addColumn<int>("repeats"); // presses that the held key repeats
    QTest::addColumn<int>("clicks");

    const Qt::KeyboardModifiers none;
    QTest::newRow("held Return") << "btKonec" << int(Qt::Key_Return) << none << 3 << 1;
    // The keypad's Enter carries a modifier of its own, which must not stop the press as Shift and
    // Ctrl do in the rows below.
    QTest::newRow("held keypad Enter")
        << "btKonec" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 3 << 1;
    QTest::newRow("Shift+Return") << "btKonec" << int(Qt::Key_Return)
                                  << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("Ctrl+Return") << "btKonec" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0;
    // No button is the default, so Return elsewhere presses none.
    QTest::newRow("Return in Memo1") << "Memo1" << int(Qt::Key_Return) << none << 0 << 0;
    QTest::newRow("Return in Memo2") << "Memo2" << int(Qt::Key_Return) << none << 0 << 0;
}

void TestMainWindow::returnPressesOnlyTheFocusedButtonOnce() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    QFETCH(int, clicks);
    // A spy on every button, so a click on one without the focus counts too. They are held by
    // pointer because a QSignalSpy, being a QObject, can be neither copied nor moved.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : form_->findChildren<QPushButton*>())
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    auto* widget = form_->findChild<QWidget*>(focused);
    widget->setFocus();

    // Konec, the one button pressed here, opens nothing modal.
    for (int i = 0; i <= repeats; ++i) {
        // The last argument marks a press as an automatic repeat, true for all but the first. The
        // events are built by hand because `QTest::keyClick` would release the key after each
        // press.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), i > 0);
        QApplication::sendEvent(widget, &press);
    }
    // One release ends the whole series, so a button that clicks on release would show up in the
    // count as well.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);

    int clicked = 0;
    for (const auto& spy : spies)
        clicked += int(spy->count());
    QCOMPARE(clicked, clicks);
}

void TestMainWindow::closingTheWindowEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Konec") << "click";
    QTest::newRow("Return on Konec") << "return";
    QTest::newRow("title bar") << "title bar";
}

void TestMainWindow::closingTheWindowEndsTheProgram() {
    QFETCH(QString, how);
    // The zero timer acts once `exec` below runs its event loop; a window closed before that could
    // not end the loop. Both timers are bound to `form_` and do not fire after it is destroyed.
    QTimer::singleShot(0, form_, [this, how] {
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(control<QPushButton>(*form_, "btKonec"), Qt::LeftButton);
        } else if (how == QStringLiteral("return")) {
            control<QPushButton>(*form_, "btKonec")->setFocus();
            QTest::keyClick(control<QPushButton>(*form_, "btKonec"), Qt::Key_Return);
        } else {
            // Closes the native window, as the title bar does, and not the widget or a button.
            form_->windowHandle()->close();
        }
    });
    // Should closing fail, this ends the loop with a status that closing never gives.
    QTimer::singleShot(5000, form_, [] { QApplication::exit(-1); });
    QCOMPARE(QApplication::exec(), 0);
    // Tells an end by closing from a loop that ended with 0 while the window stayed open.
    QVERIFY(!form_->isVisible());
}

void TestMainWindow::windowsStayOnTheScreen_data() {
    QTest::addColumn<bool>("pictureWindow");
    QTest::addColumn<QRect>("designed");
    // The control that reaches furthest down and right in its window; whether it shows tells
    // whether the window is cut.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("controlGeometry");
    QTest::newRow("Form1") << false << QRect(158, 145, 1088, 692) << "btKonec"
                           << QRect(784, 608, 291, 49);
    QTest::newRow("Form2") << true << QRect(226, 126, 898, 679) << "Button1"
                           << QRect(624, 512, 257, 57);
}

// Run also on a screen smaller than the windows (tst_main_window_small_screen): a window moves in
// and shrinks to the screen, its controls where they were designed.
void TestMainWindow::windowsStayOnTheScreen() {
    QFETCH(bool, pictureWindow);
    QFETCH(QRect, designed);
    QFETCH(QString, control);
    QFETCH(QRect, controlGeometry);
    // The cast gives both branches a common type, as the two windows are of different classes.
    QWidget& window = pictureWindow ? static_cast<QWidget&>(*picture_) : *form_;
    const QRect area = window.screen()->availableGeometry();
    // The available area leaves out panels and the like, and the frame has to fit it together with
    // its title bar.
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(
                 QStringLiteral("%1 %2").arg(window.frameGeometry().bottom()).arg(area.bottom())));
    // Three cases: a window that fits stays where designed; one that is only placed too far out
    // moves but keeps its size; a larger one shrinks, in each direction by itself. Form1 in an
    // area of 1024 x 768 becomes 1024 x 692.
    if (area.contains(designed))
        QCOMPARE(window.frameGeometry(), designed);
    else
        QCOMPARE(window.frameGeometry().size(), designed.size().boundedTo(area.size()));
    QWidget* button = window.findChild<QWidget*>(control);
    QCOMPARE(button->geometry(), controlGeometry);

    // Scroll bars appear only where controls are cut off; at their ends the last one shows.
    auto* vertical = window.findChild<QScrollBar*>(QStringLiteral("cutWindowVerticalScroll"));
    QVERIFY(vertical);
    // `bottom()` is the last row inside a rectangle, hence the + 1: btKonec needs a height of 608
    // + 49 = 657 without the frame. `isVisibleTo` asks whether the bar would show with its window.
    QCOMPARE(vertical->isVisibleTo(&window), window.height() < controlGeometry.bottom() + 1);
    // The rest needs a vertical bar, so a window cut in its width alone is not checked further.
    if (!vertical->isVisibleTo(&window))
        return;
    vertical->setValue(vertical->maximum());
    // The part of the window that the bars leave free. The column at the vertical bar's x and the
    // row at the horizontal bar's y belong to the bars, hence the - 1.
    QRect shown = window.rect();
    shown.setRight(vertical->x() - 1);
    auto* horizontal = window.findChild<QScrollBar*>(QStringLiteral("cutWindowHorizontalScroll"));
    if (horizontal->isVisibleTo(&window)) {
        horizontal->setValue(horizontal->maximum());
        shown.setBottom(horizontal->y() - 1);
    }
    QVERIFY2(
        shown.contains(button->geometry()),
        qPrintable(QStringLiteral("%1 %2").arg(button->geometry().bottom()).arg(shown.bottom())));

    // Tabbing to the control brings it into the view from the other end; a click does not.
    vertical->setValue(0);
    // Both directions start from the far end, so the focus has to scroll each one that is cut.
    horizontal->setValue(0);
    button->setFocus(Qt::MouseFocusReason);
    QCOMPARE(vertical->value(), 0);
    // Without this the next call would do nothing, since the button already has the focus, and the
    // new reason would never reach it.
    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    // `shown` is in the window's coordinates and still holds after scrolling; it is the button's
    // geometry that moves.
    QVERIFY2(shown.contains(button->geometry()),
             qPrintable(QStringLiteral("%1 %2").arg(button->geometry().y()).arg(shown.bottom())));

    // The wheel over the window, where no control takes it, scrolls the view back.
    const int scrolled = vertical->value();
    // From 0 the wheel could not move the view, and the last comparison would hold even if the
    // event did nothing.
    QVERIFY(scrolled > 0);
    // An angle of 120 is one notch, and a positive one scrolls up. The event goes to the window
    // itself, as if no control had taken it.
    QWheelEvent wheel(QPointF(1, 1), window.mapToGlobal(QPointF(1, 1)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    QVERIFY(wheel.isAccepted());
    // One notch moves 20 pixels for each line of the system's setting: with 3 lines, a view at 100
    // goes to 40, and one at 45 stops at 0.
    QCOMPARE(vertical->value(), std::max(0, scrolled - QApplication::wheelScrollLines() * 20));
}

// Written out because QTEST_MAIN would create a plain QApplication. The application has to outlive
// the test object and its windows, so it is declared first; the exit status is the number of
// failed tests.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
