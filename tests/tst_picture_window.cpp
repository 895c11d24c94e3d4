#include "painting.h"
#include "picture_window.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QColor background(const PictureWindow& form) {
    return form.palette().color(form.backgroundRole());
}

} // namespace

class TestPictureWindow : public QObject {
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void legend_data();
    void legend();
    void fonts();
    void pictureIsEmptyUntilPainted();
    void pictureShowsTheBitmapUnscaled();
    void closing_data();
    void closing();
    void escapeKeepsTheWindowOpen();
};

void TestPictureWindow::window() {
    PictureWindow form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Form2"));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.frameGeometry(), QRect(226, 126, 898, 679));
    // The frame of a main window, not of a dialog.
    QCOMPARE(form.windowFlags(), Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                     Qt::WindowFullscreenButtonHint);
    QVERIFY(form.rect().contains(form.childrenRect()));
    QVERIFY(!form.Button1->autoDefault());
    QVERIFY(!form.Button1->isDefault());
}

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
}

void TestPictureWindow::controls() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QString, text);

    PictureWindow form;
    const auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), position);
    QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
    QCOMPARE(control->property("text").toString(), text);
}

void TestPictureWindow::legend_data() {
    QTest::addColumn<QString>("circle");
    QTest::addColumn<int>("top");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");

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
    const QImage drawn = form.grab(shape->geometry()).toImage();
    QCOMPARE(drawn.pixelColor(32, 32), colour);
    QCOMPARE(drawn.pixelColor(32, 0), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(64, 32), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(0, 0), background(form));

    const auto* text = form.findChild<QLabel*>(label);
    QVERIFY(text);
    QCOMPARE(text->pos(), QPoint(712, top + 16));
    QCOMPARE(text->size(), text->sizeHint());
    QCOMPARE(text->text(), caption);
}

void TestPictureWindow::fonts() {
    PictureWindow form;
    QList<QWidget*> texts{form.Button1};
    for (QLabel* label : form.findChildren<QLabel*>()) {
        texts << label;
    }
    QCOMPARE(texts.size(), 9);
    for (const QWidget* text : texts) {
        QCOMPARE(text->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(text->font().pointSize(), 10);
        QVERIFY(text->font().bold());
    }
}

void TestPictureWindow::pictureIsEmptyUntilPainted() {
    PictureWindow form;
    const QImage shown = form.grab(form.Image1->geometry()).toImage();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            QCOMPARE(shown.pixelColor(x, y), background(form));
        }
    }

    Canvas& canvas = form.Image1->canvas();
    QCOMPARE(canvas.image().size(), QSize(600, 600));
    QCOMPARE(&form.Image1->canvas(), &canvas);
}

void TestPictureWindow::pictureShowsTheBitmapUnscaled() {
    PictureWindow form;
    trasa::Grid grid;
    grid.set({1, 1}, 'C');
    grid.set({2, 1}, '.');
    grid.set({1, 2}, '.');
    grid.set({2, 2}, ':');
    paintMap(grid, 2, form.Image1->canvas());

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

    QWidget mainWindow;
    mainWindow.show();
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    PictureWindow form;
    QTimer::singleShot(0, &form, [&] {
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        } else if (how == QStringLiteral("return")) {
            // The only control that takes the focus has it once the window is active.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QCOMPARE(QApplication::focusWidget(), form.Button1);
            QTest::keyClick(form.Button1, Qt::Key_Return);
        } else {
            form.windowHandle()->close();
        }
    });
    // Should closing fail, this ends the modal loop with a result that closing never gives.
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });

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
        QTest::keyClick(form.Button1, Qt::Key_Escape);
        openAfterEscape = form.isVisible();
        form.Button1->click();
    });
    form.exec();
    QVERIFY(openAfterEscape);
}

QTEST_MAIN(TestPictureWindow)
#include "tst_picture_window.moc"
