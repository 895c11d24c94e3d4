/*
 * Drives the picture window with synthetic keys, clicks and hover events and compares the outcome
 * with fixed positions, colours, Czech texts and saved files. Qt Test calls the private slots of
 * TestPictureWindow, and a slot ending in _data supplies the rows that the slot of the same name
 * reads with QFETCH. The tests share no members: those that need a window build their own, paint a
 * small Grid into its Image1 and look at a grab of the window, a tooltip or a dialog. Code that
 * blocks in a modal loop is watched from inside that loop, by a timer queued beforehand or a
 * callback given to withModal. The free functions at the top hide these steps, and main runs
 * everything under the program's own Application class.
 */
#include "application.h"
#include "cell_codes.h"
#include "cell_tip.h"
#include "circle.h"
#include "controls.h"
#include "modal.h"
#include "painting.h"
#include "picture_window.h"
#include "zoom_window.h"

#include <QAction>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

using trasa::Application;
using trasa::Canvas;
using trasa::cellTip;
using trasa::ImageView;
using trasa::PaintedCells;
using trasa::paintMap;
using trasa::PictureWindow;
using trasa::ZoomWindow;
using trasa::test::control;

namespace {

// The colour expected wherever the window draws nothing of its own. It comes from the palette, so
// the tests do not depend on the desktop's theme.
QColor background(const PictureWindow& form) {
    return form.palette().color(form.backgroundRole());
}

// A map of 260 × 260 cells of 2 × 2 pixels, road and no road in turn.
void paintChequered(PictureWindow& form) {
    // Grid positions count from 1 as {x, y}, so (1, 1) has an even sum and is road, and (2, 1) is
    // not.
    trasa::Grid grid;
    for (int y = 1; y <= 260; ++y) {
        for (int x = 1; x <= 260; ++x)
            grid.set({x, y}, (x + y) % 2 == 0 ? '.' : 'X');
    }
    // At 2 pixels a cell the map covers 520 of the picture's 600 pixels in each direction; the
    // rest lies outside the cells.
    paintMap(grid, 260, control<ImageView>(form, "Image1")->canvas());
}

QAction* menuEntry(const PictureWindow& form, const QString& text) {
    // Finds an entry by its exact text, including the single ellipsis character in the save entry.
    // A changed caption therefore stops the whole run here instead of handing a null pointer to
    // the caller.
    for (QAction* action : control<ImageView>(form, "Image1")->actions()) {
        if (action->text() == text)
            return action;
    }
    // qFatal does not return, so no value is needed after it.
    qFatal("no menu entry %s", qPrintable(text));
}

QAction* saveEntry(const PictureWindow& form) {
    return menuEntry(form, QStringLiteral("Uložit obrázek…"));
}

QAction* zoomEntry(const PictureWindow& form) {
    return menuEntry(form, QStringLiteral("Zvětšit"));
}

// What the pointer resting at `pos` of the widget asks for.
void hover(QWidget* widget, QPoint pos) {
    // The event carries the position in the widget and on the screen: the first selects the cell,
    // the second is what a tooltip is placed by.
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    // sendEvent delivers at once, so a tip raised by the widget is already set when hover returns.
    // A tip being taken away may need a moment longer, which is why callers wait for that with
    // QTRY_COMPARE.
    QApplication::sendEvent(widget, &event);
}

// The tooltip shown; empty when none. A tip fades out a moment after it is hidden.
QString shownTip() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void showAndWait(PictureWindow& form) {
    form.show();
    // Key presses and shortcuts need the active window. A failure here is recorded but leaves only
    // this helper, so the calling test still runs on.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Saves through the save dialog under `name`, or cancels it when there is none; the dialog's
// filter and the name it started from.
struct SaveDialogSeen {
    QStringList filters;
    QStringList startedFrom;
};

// Runs `open`, which blocks while its dialog is up, and works on that dialog from the callback. An
// empty name accepts nothing, so no file is written and the result holds just what the dialog
// showed on opening.
SaveDialogSeen saveAs(const std::function<void()>& open, const QString& name) {
    SaveDialogSeen seen;
    withModal(open, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // Read before selectFile below, which would replace the name the dialog started from.
        seen = {dialog->nameFilters(), dialog->selectedFiles()};
        if (name.isEmpty())
            return;
        dialog->selectFile(name);
        // The call is virtual, so QFileDialog's own accept still runs and treats the name as if
        // the user had confirmed it.
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    return seen;
}

} // namespace

class TestPictureWindow : public QObject {
    Q_OBJECT

private slots:
    void window();
    void returnWithoutAFocusedButtonPressesNone();
    void controls_data();
    void controls();
    void legend_data();
    void legend();
    void cellTableEverywhere_data();
    void cellTableEverywhere();
    void fonts();
    void longestReportFitsUnderTheButton();
    void longestReportWithFindingsFits();
    void pictureIsEmptyUntilPainted();
    void pictureShowsTheBitmapUnscaled();
    void closing_data();
    void closing();
    void escapeKeepsTheWindowOpen();

    void menuNeedsAPicture();
    void savesThePictureAsPng_data();
    void savesThePictureAsPng();
    void failedSaveIsReported();
    void magnifiesWithoutSmoothing();

    void cellTips_data();
    void cellTips();
    void tipsInThePictureAndTheMagnifier();
    void cellCursor_data();
    void cellCursor();
    void menuFromTheKeyboard();
};

void TestPictureWindow::window() {
    PictureWindow form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Form2"));
    QVERIFY(!form.isVisible());
    // The size 898 × 679 is also the bound that longestReportWithFindingsFits uses for the window
    // as drawn.
    QCOMPARE(form.frameGeometry(), QRect(226, 126, 898, 679));
    // The frame of a main window, not of a dialog.
    QCOMPARE(form.windowFlags(), Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                     Qt::WindowFullscreenButtonHint);
    // No control may reach past the window's edge at its drawn size.
    QVERIFY(form.rect().contains(form.childrenRect()));
}

// No button is the default, so Return with no button focused leaves the window open.
void TestPictureWindow::returnWithoutAFocusedButtonPressesNone() {
    PictureWindow form;
    bool openAfterReturn = false;
    // A timer of 0 ms fires once exec has started its event loop, so the body runs with the window
    // open and modal. Without it nothing could act before exec returns.
    QTimer::singleShot(0, &form, [&] {
        // A button that has the focus would take Return as a press, which is another case, tested
        // in closing.
        control<QPushButton>(form, "Button1")->clearFocus();
        QTest::keyClick(&form, Qt::Key_Return);
        // Noted before the click below, because the window is hidden after exec whichever way it
        // closed.
        openAfterReturn = form.isVisible();
        control<QPushButton>(form, "Button1")->click();
    });
    form.exec();
    QVERIFY(openAfterReturn);
}

// A default QSize is (-1, -1) and so invalid, which marks the labels whose size must equal their
// size hint.
void TestPictureWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size"); // none: sized to its text
    QTest::addColumn<QString>("text");

    QTest::newRow("Image1") << "Image1" << QPoint(10, 10) << QSize(600, 600) << QString();
    QTest::newRow("Label1") << "Label1" << QPoint(8, 624) << QSize()
                            << "Na některých velkých mapách se občas projetá trasa zabarví do "
                               "modra - no co se dá dělat.";
    QTest::newRow("Label2") << "Label2" << QPoint(680, 8) << QSize() << "LEGENDA";
    QTest::newRow("Button1") << "Button1" << QPoint(624, 512) << QSize(257, 57) << "Zavřít";
    // Empty until the first run.
    QTest::newRow("lbTrasa") << "lbTrasa" << QPoint(624, 577) << QSize(257, 66) << QString();
}

void TestPictureWindow::controls() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QString, text);

    PictureWindow form;
    // The local variable hides the helper template of the same name in this function, so the
    // widget is looked up by findChild and checked for null here.
    const auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), position);
    QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
    // Reading the property by name serves labels and the button alike. A widget without such a
    // property gives an empty string, which is what the Image1 row expects.
    QCOMPARE(control->property("text").toString(), text);
}

void TestPictureWindow::legend_data() {
    QTest::addColumn<QString>("circle");
    QTest::addColumn<int>("top");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");

    // The row's tag is the cell's byte. The circles are 65 pixels high and start 72 apart, so 7
    // pixels stay free between them: the first ends at 105 and the next begins at 112.
    QTest::newRow("X") << "Shape1" << 40 << QColor(192, 220, 192) << "lbNeni"
                       << "Není silnice";
    QTest::newRow(".") << "Shape3" << 112 << QColor(0, 0, 255) << "lbSilnice"
                       << "Silnice";
    QTest::newRow(":") << "Shape2" << 184 << QColor(0, 0, 128) << "lbBezpecna"
                       << "Bezpečná a pomalá trasa";
    QTest::newRow("N") << "Shape4" << 256 << QColor(255, 255, 255) << "lbProjeta"
                       << "Projetá trasa";
    QTest::newRow("C") << "Shape6" << 328 << QColor(255, 0, 0) << "lbCil"
                       << "Cíl";
    QTest::newRow("Q") << "Shape5" << 400 << QColor(255, 255, 0) << "lbMisto"
                       << "Místo vstupu do cíle";
}

void TestPictureWindow::legend() {
    QFETCH(QString, circle);
    QFETCH(int, top);
    QFETCH(QColor, colour);
    QFETCH(QString, label);
    QFETCH(QString, caption);

    PictureWindow form;
    auto* shape = form.findChild<QWidget*>(circle);
    QVERIFY(shape);
    QCOMPARE(shape->geometry(), QRect(624, top, 65, 65));
    // Grabbed from the window and not from the circle alone, so that the corners outside the
    // circle show the window's background.
    const QImage drawn = form.grab(shape->geometry()).toImage();
    // In a square of 65 pixels, 32 is the middle. The four points are the fill, the outline at the
    // top, the outline at the right and a corner outside the circle.
    QCOMPARE(drawn.pixelColor(32, 32), colour);
    QCOMPARE(drawn.pixelColor(32, 0), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(64, 32), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(0, 0), background(form));

    const auto* text = form.findChild<QLabel*>(label);
    QVERIFY(text);
    // The caption starts 16 pixels below the top of its circle, so the one for the circle at 40 is
    // at 56.
    QCOMPARE(text->pos(), QPoint(712, top + 16));
    QCOMPARE(text->size(), text->sizeHint());
    QCOMPARE(text->text(), caption);
}

namespace {

// Turns a missing colour into an invalid QColor, which the rows can carry and the tests ask about
// with isValid.
QColor qColour(const std::optional<trasa::Rgb>& colour) {
    return colour ? QColor(colour->red, colour->green, colour->blue) : QColor();
}

} // namespace

// Each row of the cell table as the painting, the legend and the tooltip show it.
void TestPictureWindow::cellTableEverywhere_data() {
    QTest::addColumn<char>("code");
    QTest::addColumn<QColor>("colour"); // invalid: none of its own
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("place"); // in the legend from the top; -1: not in it
    // Counts just the codes with a colour, since place++ is evaluated for those alone. Codes with
    // a colour, without one and with one again get 0, -1 and 1.
    int place = 0;
    for (const trasa::CellCode& cell : trasa::kCellCodes) {
        QTest::addRow("%c", cell.byte)
            << cell.byte << qColour(cell.colour) << QString::fromUtf8(cell.text)
            << (cell.colour ? place++ : -1);
    }
}

void TestPictureWindow::cellTableEverywhere() {
    QFETCH(char, code);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QFETCH(int, place);

    // Painted after a cell of another colour: its own colour, or the one before it.
    const auto other = std::find_if(trasa::kCellCodes.begin(), trasa::kCellCodes.end(),
                                    [&colour](const trasa::CellCode& cell) {
                                        // The neighbour must differ in colour, or a cell keeping
                                        // the colour before it could not be told from one painted
                                        // in its own. For a code without a colour, `colour` is
                                        // invalid and the first coloured entry will do.
                                        return cell.colour && qColour(cell.colour) != colour;
                                    });
    QVERIFY(other != trasa::kCellCodes.end());
    trasa::Grid grid;
    grid.set({1, 1}, other->byte);
    grid.set({2, 1}, code);
    Canvas canvas(QSize(600, 600));
    paintMap(grid, 2, canvas);
    // Two cells across 600 pixels are 300 wide each, so (450, 150) is the middle of the second
    // cell in the first row.
    QCOMPARE(canvas.image().pixelColor(450, 150),
             colour.isValid() ? colour : qColour(other->colour));

    // In the legend, in the table's order, when it has a colour: a circle of that colour with
    // its text beside it.
    PictureWindow form;
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    const auto labelled = std::find_if(labels.begin(), labels.end(), [&text](const QLabel* label) {
        return label->text() == text;
    });
    // findChildren does not order by position, so the circles are sorted from top to bottom to
    // make the index agree with `place`.
    QList<trasa::Circle*> circles = form.findChildren<trasa::Circle*>();
    std::sort(circles.begin(), circles.end(),
              [](const trasa::Circle* a, const trasa::Circle* b) { return a->y() < b->y(); });
    const auto coloured = std::count_if(trasa::kCellCodes.begin(), trasa::kCellCodes.end(),
                                        [](const trasa::CellCode& cell) { return cell.colour; });
    // Besides catching a circle too many, this keeps circles[place] in range, as place ends at one
    // less than the number of coloured codes. A failed QCOMPARE leaves the test before the index
    // is used.
    QCOMPARE(circles.size(), coloured);
    if (place < 0) {
        // A code without a colour must have no caption in the legend either.
        QVERIFY(labelled == labels.end());
    } else {
        QVERIFY(labelled != labels.end());
        const QRect circle = circles[place]->geometry();
        // The caption is lower than the circle's top and of another height, so its middle only has
        // to fall within the circle's span.
        const int middle = (*labelled)->geometry().center().y();
        QVERIFY(circle.top() <= middle && middle <= circle.bottom());
        QCOMPARE(form.grab(circle).toImage().pixelColor(32, 32), colour);
    }

    // A map one cell wide, so the single cell covers the whole picture and pixel (0, 0) is in it.
    PaintedCells painted{{}, 1};
    painted.grid.set({1, 1}, code);
    // Both values go in with one call of arg, so a % in the first is not taken for a placeholder.
    // QChar reads the byte as Latin-1, which suits codes in ASCII; bytes beyond it have their own
    // rows in cellTips.
    QCOMPARE(cellTip(painted, QPoint(0, 0)),
             QStringLiteral("Řádek 1, sloupec 1: „%1“ – %2").arg(QChar(code), text));
}

void TestPictureWindow::fonts() {
    PictureWindow form;
    QList<QWidget*> texts{control<QPushButton>(form, "Button1")};
    for (QLabel* label : form.findChildren<QLabel*>()) {
        texts << label;
    }
    // The button, Label1, Label2, lbTrasa and the six captions of the legend. The count makes an
    // added or lost label show up here.
    QCOMPARE(texts.size(), 10);
    for (const QWidget* text : texts) {
        QCOMPARE(text->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(text->font().pointSize(), 10);
        QVERIFY(text->font().bold());
    }
}

// The most digits a report can have, on the widest words; it wraps inside the label's box, which
// lies in the free space under the button, inside the window, and moves nothing.
void TestPictureWindow::longestReportFitsUnderTheButton() {
    PictureWindow form;
    // Taken before the report is set, to show afterwards that the long text has shifted or
    // stretched nothing.
    const QRect before = form.childrenRect();
    // 67600 is 260 × 260, the number of cells in the largest map these tests paint.
    form.setRouteReport(QStringLiteral("Tahů: 67600, cíl nedosažen: trasa končí na řádku 260, ve "
                                       "sloupci 260. Neprojeté buňky trasy: 67598."));
    const auto* report = form.findChild<QLabel*>(QStringLiteral("lbTrasa"));
    QVERIFY(report->wordWrap());
    // heightForWidth gives the height the wrapped text needs at the label's width; if it exceeded
    // the box, the last line would be cut off.
    QVERIFY(report->heightForWidth(report->width()) <= report->height());
    QVERIFY(form.rect().contains(report->geometry()));
    for (const char* other : {"Button1", "Label1", "Image1"})
        QVERIFY(!report->geometry().intersects(control<QWidget>(form, other)->geometry()));
    QCOMPARE(form.childrenRect(), before);
}

// With the line on the map's findings under it, the longest report grows its box into the free
// space below it, inside the window, at every scale (also run at 1.5 and 2); without the line the
// box is as drawn again.
void TestPictureWindow::longestReportWithFindingsFits() {
    PictureWindow form;
    form.setRouteReport(QStringLiteral("Tahů: 67600, cíl nedosažen: trasa končí na řádku 260, ve "
                                       "sloupci 260. Neprojeté buňky trasy: 67598."),
                        67600);
    const auto* report = form.findChild<QLabel*>(QStringLiteral("lbTrasa"));
    // The second argument of setRouteReport is the number of findings, and it adds a line of its
    // own after the report.
    QVERIFY(report->text().endsWith(
        QStringLiteral("\nUpozornění k mapě: 67600 (podtržená místa ve výpisu mapy).")));
    // On failure the message gives the height the text needs, which tells how far the box falls
    // short.
    QVERIFY2(report->heightForWidth(report->width()) <= report->height(),
             qPrintable(QString::number(report->heightForWidth(report->width()))));
    // Inside the window as drawn, which a screen too small for it shows with scroll bars.
    QVERIFY(QRect(0, 0, 898, 679).contains(report->geometry()));
    for (const char* other : {"Button1", "Label1", "Image1"})
        QVERIFY(!report->geometry().intersects(control<QWidget>(form, other)->geometry()));

    // Called without the number of findings on the same window, so the box that has just grown
    // must go back to its first size.
    form.setRouteReport(QStringLiteral("Tahů: 3, cíl dosažen."));
    QCOMPARE(report->geometry(), QRect(624, 577, 257, 66));
}

void TestPictureWindow::pictureIsEmptyUntilPainted() {
    PictureWindow form;
    // The grab covers just the picture's rectangle, and each of its pixels must still be the
    // window's background.
    const QImage shown = form.grab(control<ImageView>(form, "Image1")->geometry()).toImage();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            QCOMPARE(shown.pixelColor(x, y), background(form));
        }
    }

    Canvas& canvas = control<ImageView>(form, "Image1")->canvas();
    QCOMPARE(canvas.image().size(), QSize(600, 600));
    // canvas() hands out the same object on each call, so what is painted through one reference is
    // what the picture shows.
    QCOMPARE(&control<ImageView>(form, "Image1")->canvas(), &canvas);
}

void TestPictureWindow::pictureShowsTheBitmapUnscaled() {
    PictureWindow form;
    trasa::Grid grid;
    grid.set({1, 1}, 'C');
    grid.set({2, 1}, '.');
    grid.set({1, 2}, '.');
    grid.set({2, 2}, ':');
    paintMap(grid, 2, control<ImageView>(form, "Image1")->canvas());

    // The picture starts at (10, 10) and its cells are 300 pixels wide. The points sit on either
    // side of each border: 9 is outside, 10 to 309 the first cell, 310 to 609 the second, 610
    // outside again.
    const QImage shown = form.grab().toImage();
    QCOMPARE(shown.pixelColor(9, 9), background(form));
    QCOMPARE(shown.pixelColor(10, 10), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(309, 309), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(310, 10), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(10, 310), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(609, 609), QColor(0, 0, 128));
    QCOMPARE(shown.pixelColor(610, 610), background(form));
}

void TestPictureWindow::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Zavřít") << "click";
    QTest::newRow("Return on Zavřít") << "return";
    QTest::newRow("title bar") << "title bar";
}

void TestPictureWindow::closing() {
    QFETCH(QString, how);

    // A second visible window stands for the main one. With it open, closing the picture window
    // must not count as closing the last window, which would by default end the program.
    QWidget mainWindow;
    mainWindow.show();
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    PictureWindow form;
    // A failed check in this body leaves only the lambda and the window stays open; the second
    // timer then ends exec.
    QTimer::singleShot(0, &form, [&] {
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(control<QPushButton>(form, "Button1"), Qt::LeftButton);
        } else if (how == QStringLiteral("return")) {
            // The only control that takes the focus has it once the window is active.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QCOMPARE(QApplication::focusWidget(), control<QPushButton>(form, "Button1"));
            QTest::keyClick(control<QPushButton>(form, "Button1"), Qt::Key_Return);
        } else {
            // Goes through the QWindow, as a close from the window system does. The handle exists
            // here because exec has already shown the window.
            form.windowHandle()->close();
        }
    });
    // Should closing fail, this ends the modal loop with a result that closing never gives.
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });

    // All three ways must give Rejected, the button's click included.
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(!form.isVisible());
    QVERIFY(mainWindow.isVisible());
    QCOMPARE(lastWindowClosed.count(), 0);
}

// The window has no cancel button, so Esc leaves it open.
void TestPictureWindow::escapeKeepsTheWindowOpen() {
    PictureWindow form;
    bool openAfterEscape = false;
    QTimer::singleShot(0, &form, [&] {
        // The button has no use for Esc and ignores it, so the key passes on to the window, where
        // a plain QDialog would close.
        QTest::keyClick(control<QPushButton>(form, "Button1"), Qt::Key_Escape);
        openAfterEscape = form.isVisible();
        control<QPushButton>(form, "Button1")->click();
    });
    form.exec();
    QVERIFY(openAfterEscape);
}

void TestPictureWindow::menuNeedsAPicture() {
    PictureWindow form;
    QCOMPARE(control<ImageView>(form, "Image1")->contextMenuPolicy(), Qt::ActionsContextMenu);
    showAndWait(form);
    QVERIFY(!saveEntry(form)->isEnabled());
    QVERIFY(!zoomEntry(form)->isEnabled());
    // A disabled entry must also keep its shortcut from working, so Ctrl+S has to bring up no
    // modal window.
    QVERIFY(!runWithModal([&form] { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); },
                          [](QWidget*) {}));

    // The window is hidden while the map is painted and then shown again, and the entries must be
    // enabled by then.
    form.hide();
    paintChequered(form);
    showAndWait(form);
    QVERIFY(saveEntry(form)->isEnabled());
    QVERIFY(zoomEntry(form)->isEnabled());
    // Compared with a newly built window: painting must not move or resize any control.
    QCOMPARE(form.childrenRect(), PictureWindow().childrenRect());
}

void TestPictureWindow::savesThePictureAsPng_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("remembered"); // where the dialog starts the next time
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("without extension") << "obr"
                                       << "obr.png"
                                       << "obr.png" << false;
    QTest::newRow("Ctrl+S") << "obr"
                            << "obr.png"
                            << "obr.png" << true;
    QTest::newRow("upper case extension") << "obr.PNG"
                                          << "obr.PNG"
                                          << "obr.PNG" << false;
    // The one row where the file and the remembered name differ: .png is added to the file
    // written, while the dialog starts again from obr.dat as confirmed.
    QTest::newRow("other extension") << "obr.dat"
                                     << "obr.dat.png"
                                     << "obr.dat" << false;
}

void TestPictureWindow::savesThePictureAsPng() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, remembered);
    QFETCH(bool, byShortcut);
    QTemporaryDir dir;
    PictureWindow form;
    paintChequered(form);
    showAndWait(form);
    // Used for both openings of the dialog, so the second comes about in the same way as the
    // first.
    const auto open = [&form, byShortcut] {
        if (byShortcut)
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        else
            saveEntry(form)->trigger();
    };

    const SaveDialogSeen first = saveAs(open, dir.filePath(typed));
    QCOMPARE(first.filters, QStringList(QStringLiteral("obrázky PNG (*.png)")));
    const QImage loaded(dir.filePath(saved), "PNG");
    // Comparing QImages takes their format into account, and a PNG may load in another one, so it
    // is converted before the pixels are compared.
    QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32),
             control<ImageView>(form, "Image1")->picture());
    // The file must be the only one in the directory, with nothing left under the name as typed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(saved));

    // The next time the dialog starts from the name confirmed.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // An empty name leaves the dialog unconfirmed, as only its starting name is wanted.
    const SaveDialogSeen second = saveAs(open, QString());
    QCOMPARE(second.startedFrom, QStringList(dir.filePath(remembered)));
}

void TestPictureWindow::failedSaveIsReported() {
    QTemporaryDir dir;
    PictureWindow form;
    paintChequered(form);
    showAndWait(form);
    // The error box comes up after the save dialog has closed.
    QString shown;
    // saveAs blocks until the trigger is through with both the dialog and the error box. The timer
    // keeps firing in their event loops and so can answer a box that no code after the call could
    // reach.
    QTimer boxWatch;
    connect(&boxWatch, &QTimer::timeout, [&shown] {
        // While the save dialog is the modal widget the cast gives null, and the timer just tries
        // again 10 ms later.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    boxWatch.start(10);
    // The directory "nic" does not exist in the new temporary one, so opening the file fails with
    // ENOENT.
    saveAs([&form] { saveEntry(form)->trigger(); }, dir.filePath(QStringLiteral("nic/obr.png")));
    // In the system's own words.
    QCOMPARE(shown, QStringLiteral("Obrázek se nepodařilo uložit: ") +
                        QString::fromLocal8Bit(std::generic_category().message(ENOENT)) + u'.');
    // A failed save must leave nothing behind, neither a partial file nor the missing directory.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPictureWindow::magnifiesWithoutSmoothing() {
    PictureWindow form;
    paintChequered(form);
    showAndWait(form);
    const QImage picture = control<ImageView>(form, "Image1")->picture();
    withModal(
        [&form] { zoomEntry(form)->trigger(); },
        [&picture](QWidget* modal) {
            auto* zoom = qobject_cast<ZoomWindow*>(modal);
            QVERIFY(zoom);
            auto* area = zoom->findChild<QScrollArea*>();
            QWidget* magnified = area->widget();
            // A failed comparison in here leaves only this lambda, so the steps after it still
            // run.
            const auto factorIs = [&](int factor) {
                QCOMPARE(zoom->factor(), factor);
                QCOMPARE(magnified->size(), picture.size() * factor);
            };
            factorIs(ZoomWindow::kStartFactor);

            // Each pixel a square of factor × factor, the 2-pixel cells apart.
            const int f = zoom->factor();
            // Twelve pixels of the picture are six cells, enough to show several borders without
            // grabbing the whole enlarged image.
            const QImage shown = magnified->grab(QRect(0, 0, 12 * f, 12 * f)).toImage();
            // FastTransformation repeats pixels without blending them, so any smoothing in the
            // window would show as a difference.
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                     picture.copy(0, 0, 12, 12)
                         .scaled(12 * f, 12 * f, Qt::IgnoreAspectRatio, Qt::FastTransformation));

            // The point of the picture in the middle of the view stays there.
            QScrollBar* horizontal = area->horizontalScrollBar();
            QScrollBar* vertical = area->verticalScrollBar();
            // Without room to scroll, the checks on the centre and on the wheel would prove
            // nothing.
            QVERIFY(horizontal->maximum() > 0 && vertical->maximum() > 0);
            // A scroll bar limits the value to its maximum, so the view moves to 1000 or to the
            // end, whichever comes first.
            horizontal->setValue(1000);
            const QPoint centre = area->viewport()->rect().center();
            // Turns the middle of the view into a position in the picture. If the scroll value
            // were 1000, the centre 200 and the factor 4, that would be 300; at factor 5 the
            // scroll value would have to become 1300 to keep it.
            const double before = (horizontal->value() + centre.x()) / double(zoom->factor());
            QTest::keyClick(area, Qt::Key_Plus);
            factorIs(ZoomWindow::kStartFactor + 1);
            // Scroll values are whole numbers, so a shift of less than one pixel of the picture is
            // allowed.
            QVERIFY(qAbs((horizontal->value() + centre.x()) / double(zoom->factor()) - before) < 1);
            QTest::keyClick(area, Qt::Key_Minus);
            factorIs(ZoomWindow::kStartFactor);

            const auto turnWheel = [area](Qt::KeyboardModifiers modifiers) {
                const QPointF at = area->viewport()->rect().center();
                // An angle of 120 is one notch of an ordinary wheel, turned away from the user.
                QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
                QApplication::sendEvent(area->viewport(), &wheel);
            };
            turnWheel(Qt::ControlModifier);
            factorIs(ZoomWindow::kStartFactor + 1);
            // Taken after the zoom, which may scroll too, so that the difference below comes from
            // the plain wheel turn alone.
            const int scrolled = vertical->value();
            turnWheel(Qt::NoModifier);
            factorIs(ZoomWindow::kStartFactor + 1);
            QVERIFY(vertical->value() != scrolled);

            // More presses than needed must stop at the limit. As a press changes the factor by
            // one, twenty are enough only while the range from kMinFactor to kMaxFactor has no
            // more than twenty steps.
            for (int i = 0; i < 20; ++i)
                QTest::keyClick(area, Qt::Key_Minus);
            factorIs(ZoomWindow::kMinFactor);
            for (int i = 0; i < 20; ++i)
                QTest::keyClick(area, Qt::Key_Plus);
            factorIs(ZoomWindow::kMaxFactor);
        });
    QVERIFY(!QApplication::activeModalWidget());
}

// Lets a Position travel in a QVariant, as the data rows need. The macro has to stand outside any
// namespace and before the first addColumn with this type.
Q_DECLARE_METATYPE(trasa::Position)

void TestPictureWindow::cellTips_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<trasa::Position>("cell"); // holds `code`; every other cell holds 0
    QTest::addColumn<char>("code");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("tip");

    // Seven cells of 85 pixels leave a strip of 5 pixels at the right and at the bottom.
    QTest::newRow("road, first row, second column")
        << 7 << trasa::Position{2, 1} << '.' << QPoint(85, 0)
        << QStringLiteral("Řádek 1, sloupec 2: „.“ – Silnice");
    // Pixel 84 is the last of column 1 and pixel 85 the first of row 2. The tip names the row
    // first, while a Position holds the column first.
    QTest::newRow("route, second row, first column")
        << 7 << trasa::Position{1, 2} << ':' << QPoint(84, 85)
        << QStringLiteral("Řádek 2, sloupec 1: „:“ – Bezpečná a pomalá trasa");
    // 594 / 85 is 6, so this is the last pixel of the seventh cell in both directions.
    QTest::newRow("driven") << 7 << trasa::Position{7, 7} << 'N' << QPoint(594, 594)
                            << QStringLiteral("Řádek 7, sloupec 7: „N“ – Projetá trasa");
    QTest::newRow("goal") << 7 << trasa::Position{3, 4} << 'C' << QPoint(170, 255)
                          << QStringLiteral("Řádek 4, sloupec 3: „C“ – Cíl");
    // Pixels (170, 255) above and (254, 339) here are opposite corners of one cell, in column 3
    // and row 4.
    QTest::newRow("goal entry") << 7 << trasa::Position{3, 4} << 'Q' << QPoint(254, 339)
                                << QStringLiteral("Řádek 4, sloupec 3: „Q“ – Místo vstupu do cíle");
    QTest::newRow("no road") << 7 << trasa::Position{1, 1} << 'X' << QPoint(0, 0)
                             << QStringLiteral("Řádek 1, sloupec 1: „X“ – Není silnice");
    QTest::newRow("start") << 7 << trasa::Position{1, 1} << 'S' << QPoint(0, 0)
                           << QStringLiteral("Řádek 1, sloupec 1: „S“ – Start");
    QTest::newRow("lower-case goal means nothing")
        << 7 << trasa::Position{1, 1} << 'c' << QPoint(0, 0)
        << QStringLiteral("Řádek 1, sloupec 1: „c“");
    // The X lies in another cell, so the cell under the pixel still holds 0.
    QTest::newRow("empty cell") << 7 << trasa::Position{2, 2} << 'X' << QPoint(0, 0)
                                << QStringLiteral("Řádek 1, sloupec 1: prázdná buňka");
    // The byte 0xE8 is č in Windows-1250 but è in Latin-1, so this row tells whether the right
    // code page is used.
    QTest::newRow("Central European letter") << 7 << trasa::Position{1, 1} << '\xE8' << QPoint(0, 0)
                                             << QStringLiteral("Řádek 1, sloupec 1: „č“");
    QTest::newRow("byte the code page leaves undefined")
        << 7 << trasa::Position{1, 1} << '\x81' << QPoint(0, 0)
        << QStringLiteral("Řádek 1, sloupec 1: bajt 129");
    QTest::newRow("control character") << 7 << trasa::Position{1, 1} << '\t' << QPoint(0, 0)
                                       << QStringLiteral("Řádek 1, sloupec 1: bajt 9");
    // 595 / 85 is 7, which would be column 8 of a map with seven.
    QTest::newRow("strip at the right")
        << 7 << trasa::Position{7, 1} << 'X' << QPoint(595, 0) << QString();
    QTest::newRow("strip at the bottom")
        << 7 << trasa::Position{1, 7} << 'X' << QPoint(0, 595) << QString();
    // In C++ -1 / 85 is 0, so division alone would put this pixel in column 1; negative positions
    // have to be told apart.
    QTest::newRow("left of the picture")
        << 7 << trasa::Position{1, 1} << 'X' << QPoint(-1, 0) << QString();
    // With a width of 0 there is no cell size to divide by, and the result must still be an empty
    // tip.
    QTest::newRow("no cells painted")
        << 0 << trasa::Position{1, 1} << 'X' << QPoint(0, 0) << QString();
    // 600 / 260 is 2, so the last cell covers pixels 518 and 519, and 520 in the next row is
    // already outside.
    QTest::newRow("last cell of 260") << 260 << trasa::Position{260, 260} << ':' << QPoint(519, 519)
                                      << QStringLiteral("Řádek 260, sloupec 260: „:“ – "
                                                        "Bezpečná a pomalá trasa");
    QTest::newRow("right of 260 cells")
        << 260 << trasa::Position{260, 1} << ':' << QPoint(520, 0) << QString();
}

void TestPictureWindow::cellTips() {
    QFETCH(int, width);
    QFETCH(trasa::Position, cell);
    QFETCH(char, code);
    QFETCH(QPoint, pixel);
    QFETCH(QString, tip);
    PaintedCells painted{{}, width};
    painted.grid.set(cell, code);

    QCOMPARE(cellTip(painted, pixel), tip);
}

// Both tell what the cell under the pointer holds in the picture shown; neither has a tip before
// the first painting or outside the cells.
void TestPictureWindow::tipsInThePictureAndTheMagnifier() {
    PictureWindow form;
    showAndWait(form);
    ImageView* image = control<ImageView>(form, "Image1");
    // The cells are still unset at this point, so the first pixel has nothing to tell.
    hover(image, QPoint(0, 0));
    QCOMPARE(shownTip(), QString());

    form.hide();
    trasa::Grid grid;
    // The first row is filled to column 7 and the Q stands in the second, so a tip that swapped
    // row and column would name another cell.
    for (int x = 1; x <= 7; ++x)
        grid.set({x, 1}, 'X');
    grid.set({3, 2}, 'Q');
    image->paint(grid, 7);
    showAndWait(form);
    const QString goalEntry = QStringLiteral("Řádek 2, sloupec 3: „Q“ – Místo vstupu do cíle");
    // With cells of 85 pixels, 200 / 85 is 2 and 100 / 85 is 1, which gives column 3 and row 2.
    hover(image, QPoint(200, 100));
    QCOMPARE(shownTip(), goalEntry);
    // 597 lies in the strip from 595 on that the seven cells leave free.
    hover(image, QPoint(597, 100));
    QTRY_COMPARE(shownTip(), QString());

    // A failed check in the callback leaves only the callback; this flag shows that it ran to its
    // end.
    bool magnified = false;
    withModal([&form] { zoomEntry(form)->trigger(); },
              [&](QWidget* modal) {
                  auto* zoom = qobject_cast<ZoomWindow*>(modal);
                  QVERIFY(zoom);
                  QWidget* magnifiedImage = zoom->findChild<QScrollArea*>()->widget();
                  const int f = zoom->factor();
                  // The last enlarged pixel belonging to pixel 200 of the picture: (200 × f + f -
                  // 1) / f is still 200, so the tip must not change within one enlarged square.
                  hover(magnifiedImage, QPoint(200 * f + f - 1, 100 * f));
                  QCOMPARE(shownTip(), goalEntry);
                  hover(magnifiedImage, QPoint(597 * f, 100 * f));
                  QTRY_COMPARE(shownTip(), QString());
                  magnified = true;
              });
    QVERIFY(magnified);
}

void TestPictureWindow::cellCursor_data() {
    QTest::addColumn<QString>("keys"); // L, R, U, D: the arrows, after Tab from "Zavřít"
    QTest::addColumn<QString>("tip");

    QTest::newRow("Tab alone: the first cell")
        << "" << QStringLiteral("Řádek 1, sloupec 1: „S“ – Start");
    QTest::newRow("right") << "R"
                           << QStringLiteral("Řádek 1, sloupec 2: „:“ – Bezpečná a pomalá trasa");
    // From the first cell, down leads to row 2 and twice right to column 3, where the map below
    // has its C.
    QTest::newRow("down and right") << "DRR" << QStringLiteral("Řádek 2, sloupec 3: „C“ – Cíl");
    QTest::newRow("stops at the left and the top")
        << "LLUU" << QStringLiteral("Řádek 1, sloupec 1: „S“ – Start");
    // Four steps each way on a map of three cells, so the cursor must stop at the edge and not
    // wrap round or leave the map.
    QTest::newRow("stops at the right and the bottom")
        << "RRRRDDDD" << QStringLiteral("Řádek 3, sloupec 3: „X“ – Není silnice");
    QTest::newRow("back") << "RDLU" << QStringLiteral("Řádek 1, sloupec 1: „S“ – Start");
}

// The picture takes the focus by Tab after "Zavřít"; the arrows move the cell cursor over the
// painted cells, and its cell's tip is shown and is the picture's description until the focus
// leaves it.
void TestPictureWindow::cellCursor() {
    QFETCH(QString, keys);
    QFETCH(QString, tip);
    PictureWindow form;
    ImageView* image = control<ImageView>(form, "Image1");
    trasa::Grid grid;
    const char* rows[] = {"S:X", "X:C", "XXX"};
    // The strings count from 0 and the grid from 1.
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            grid.set({x, y}, rows[y - 1][x - 1]);
    image->paint(grid, 3);
    form.setRouteReport(QStringLiteral("Tahů: 1, cíl dosažen."));
    // The description that stands while the cursor is not in use. It is read after the report is
    // set and before the focus arrives, so that it can be compared once the focus has left.
    const QString summary = image->accessibleDescription();
    showAndWait(form);
    auto* close = control<QPushButton>(form, "Button1");
    QCOMPARE(QApplication::focusWidget(), close);
    // The key's release goes where the focus has gone.
    QTest::keyPress(close, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), image);
    QTest::keyRelease(image, Qt::Key_Tab);
    const QHash<QChar, Qt::Key> arrows{
        {u'L', Qt::Key_Left}, {u'R', Qt::Key_Right}, {u'U', Qt::Key_Up}, {u'D', Qt::Key_Down}};
    // With no keys the loop does nothing, and the row tests the cell where the cursor stands after
    // Tab alone.
    for (const QChar key : keys)
        QTest::keyClick(image, arrows[key]);
    QCOMPARE(shownTip(), tip);
    QCOMPARE(image->accessibleDescription(), tip);

    // The picture and the button are the only stops, so Tab leads back to the button and the
    // picture's description must be the earlier one again.
    QTest::keyClick(image, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), close);
    QCOMPARE(image->accessibleDescription(), summary);
}

// Shift+F10 and the Menu key open the picture's menu at the cursor's cell.
void TestPictureWindow::menuFromTheKeyboard() {
    PictureWindow form;
    ImageView* image = control<ImageView>(form, "Image1");
    trasa::Grid grid;
    // An empty grid is enough, as only the size of the cells matters here: a width of 2 makes them
    // 300 pixels.
    image->paint(grid, 2);
    showAndWait(form);
    image->setFocus(Qt::TabFocusReason);
    QTest::keyClick(image, Qt::Key_Right);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QStringList entries;
        QPoint at;
        // Queued before the key is sent, since the menu may hold the event loop until it is
        // closed. If no menu comes up, `entries` stays empty and the comparison below fails.
        QTimer::singleShot(0, &form, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions())
                    entries << action->text();
                // Read before the menu is closed, while its place on the screen is the one it was
                // opened at.
                at = menu->pos();
                menu->close();
            }
        });
        QTest::keyClick(image, key, modifiers);
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("Uložit obrázek…"), QStringLiteral("Zvětšit")}));
        // The middle of the second cell, 300 pixels wide.
        QCOMPARE(at, image->mapToGlobal(QPoint(449, 149)));
    }
}

int main(int argc, char* argv[]) {
    // Takes the place of QTEST_MAIN, which would create a plain QApplication. It has to exist
    // before any widget is made, and being declared first it is destroyed last.
    Application application(argc, argv);
    TestPictureWindow test;
    // The result is the number of failed tests, so an exit code of 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picture_window.moc"
