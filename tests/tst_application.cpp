/*
 * Checks what the application object gives the program: its title, the error box for failing
 * handlers, substitute fonts, Czech texts and the window icon. One such object, made in main,
 * lives through all the cases, which read its effects through Qt's own global functions or call
 * its methods directly. The error box is modal, so a timer reads and closes it from inside its
 * event loop.
 */
#include "application.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using trasa::Application;

namespace {

// What was read from the box before it closed; the defaults stand for no box at all.
struct ErrorBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs `handler` through the application object and reads the error box it shows, if any.
ErrorBox runHandlerReadingBox(const std::function<void()>& handler) {
    ErrorBox seen;
    // A zero timer fires only once an event loop runs, which here is that of the modal box. When
    // the handler shows none, the timer is destroyed unfired and `seen` keeps its defaults.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            // Ends the box's event loop; left open, the box would keep runHandler from returning.
            box->accept();
        }
    });
    timer.start(0);
    Application::runHandler(handler);
    return seen;
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void programTitleFromTheExecutable_data();
    void programTitleFromTheExecutable();
    void failingHandlerShowsTheErrorBox();
    void handlerThatSucceedsShowsNothing();
    void missingWindowsFontsHaveLookAlikes_data();
    void missingWindowsFontsHaveLookAlikes();
    void qtSpeaksCzech_data();
    void qtSpeaksCzech();
    void windowsCarryTheProgramsIdentity();
    void iconHasThePixelsOfItsFiles_data();
    void iconHasThePixelsOfItsFiles();
};

void TestApplication::programTitleFromTheExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The rows tell two cases apart: a name all in small letters is kept, while one with capitals
    // comes out with a capital first letter and the rest small.
    QTest::newRow("plain") << "/usr/bin/trasa"
                           << "trasa";
    QTest::newRow("upper case with extension") << "C:/Program Files/TRASA.EXE"
                                               << "Trasa";
    QTest::newRow("mixed case") << "/opt/TrAsA"
                                << "Trasa";
    // The title ends at the first full stop of the file name, not the last, and the one in the
    // folder x.y does not count.
    QTest::newRow("from the first full stop") << "/x.y/Trasa.v2.exe"
                                              << "Trasa";
    // The change of case has to work beyond ASCII.
    QTest::newRow("Czech letters") << "/bin/ŽLUŤÁSEK.EXE"
                                   << "Žluťásek";
    QTest::newRow("no folder") << "mapa"
                               << "mapa";
    // Nothing stands before the first full stop, so the title is empty.
    QTest::newRow("starting with a full stop") << "/bin/.trasa"
                                               << "";
}

void TestApplication::programTitleFromTheExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(Application::programTitle(path), title);
}

void TestApplication::failingHandlerShowsTheErrorBox() {
    const ErrorBox box = runHandlerReadingBox(
        [] { throw std::runtime_error("Soubor s trasou nesmí být soubor mapy"); });
    QVERIFY(box.shown);
    // The box adds a full stop to the exception's text. The title below is this test's own
    // executable name, kept as it is all in small letters.
    QCOMPARE(box.text, QStringLiteral("Soubor s trasou nesmí být soubor mapy."));
    QCOMPARE(box.title, QStringLiteral("tst_application"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The program goes on: the next handler runs and reports again.
    QCOMPARE(runHandlerReadingBox([] { throw std::runtime_error("I/O error 32"); }).text,
             QStringLiteral("I/O error 32."));
}

void TestApplication::handlerThatSucceedsShowsNothing() {
    bool ran = false;
    QVERIFY(!runHandlerReadingBox([&ran] { ran = true; }).shown);
    // Without this check a handler that was not called at all would pass too, since it shows no
    // box either.
    QVERIFY(ran);
}

void TestApplication::missingWindowsFontsHaveLookAlikes_data() {
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QString>("lookAlike");
    QTest::newRow("controls") << "Comic Sans MS"
                              << "Comic Neue";
    QTest::newRow("listing") << "Courier"
                             << "Liberation Mono";
    QTest::newRow("window") << "MS Sans Serif"
                            << "Liberation Sans";
}

void TestApplication::missingWindowsFontsHaveLookAlikes() {
    QFETCH(QString, designed);
    QFETCH(QString, lookAlike);
    // QFontInfo names the font that is really drawn with, where QFont would repeat the name asked
    // for. A machine that has the designed font passes with that one.
    const QString drawnWith = QFontInfo(QFont(designed)).family();
    QVERIFY2(drawnWith == designed || drawnWith == lookAlike, qPrintable(drawnWith));
}

void TestApplication::qtSpeaksCzech_data() {
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << QMessageBox::Cancel << "Zrušit";
    QTest::newRow("Yes") << QMessageBox::Yes << "&Ano";
}

// Whatever the system's language: the test runs with the locale it is given, usually C.
void TestApplication::qtSpeaksCzech() {
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(QString, text);
    const auto* application = qobject_cast<trasa::Application*>(QApplication::instance());
    QVERIFY(!application->qtTexts().isEmpty());
    QVERIFY(application->qtTexts().language().startsWith(u"cs"));
    QMessageBox box;
    // The box is not shown: setting the standard buttons creates them, and their texts come from
    // the loaded translation.
    box.setStandardButtons(button);
    QCOMPARE(box.button(button)->text(), text);
}

void TestApplication::windowsCarryTheProgramsIdentity() {
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("trasa"));
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    // A window without an icon of its own falls back to the application's.
    QWidget window;
    QVERIFY(!window.windowIcon().isNull());
}

void TestApplication::iconHasThePixelsOfItsFiles_data() {
    QTest::addColumn<int>("side");
    for (const int side : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", side) << side;
}

// The icon's own decoding gives what Qt's image reader gives, the alpha channel included.
void TestApplication::iconHasThePixelsOfItsFiles() {
    QFETCH(int, side);
    const QImage file(QStringLiteral(":/icons/trasa-%1.png").arg(side));
    QVERIFY(!file.isNull());
    QCOMPARE(file.size(), QSize(side, side));
    const QImage icon = QApplication::windowIcon().pixmap(QSize(side, side)).toImage();
    QCOMPARE(icon.size(), file.size());
    // The file goes through QPixmap as the icon did, and both end in one format, because QImage
    // compares images of different formats as unequal.
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
             QPixmap::fromImage(file).toImage().convertToFormat(QImage::Format_ARGB32));
}

// Written out instead of QTEST_MAIN, which would make a plain QApplication; the cast to
// trasa::Application in qtSpeaksCzech would then give null.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
