/*
 * Works the main window's file dialogs, its font dialog and drops of files the way a user would,
 * then checks what the window shows. A typical test presses a button through clickWithModal and
 * hands it a lambda that inspects and answers the modal dialog; variables captured by reference
 * carry what the lambda saw back to the test. Confirmed choices are read from the path fields
 * edVstup and edTXT or from the font of Memo1, and often by opening the same dialog again to see
 * what it remembers. File names are resolved in the test's own folder, and main creates the
 * Application before any test runs.
 */
#include "application.h"
#include "font_chooser.h"
#include "temp_files.h"
#include "window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <fstream>

using trasa::Application;
using trasa::FontChooser;

namespace {

// The parts of the font dialog.
FontChooser* fontChooser(QWidget* dialog) {
    // Searches the whole tree below the dialog, so the chooser is found however deeply it is
    // nested. The result is null when there is none, for instance when this is called on a file
    // dialog.
    return dialog->findChild<FontChooser*>();
}
QComboBox* colourChoice(QWidget* dialog) {
    // When several combo boxes match, findChild returns the most direct one. The tests rely on
    // that being the colour list, so another combo box placed at the same level or higher in the
    // dialog would make this ambiguous.
    return dialog->findChild<QComboBox*>();
}
void confirm(QWidget* dialog) {
    // Clicks the OK button itself instead of calling accept(), so that everything wired to the
    // button takes part in the test.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the slots ending in _data,
// which fill the table for the test of the same name. QObject has to stay the first base class,
// because moc requires it.
class TestDialogs : public QObject, protected WindowTest {
    Q_OBJECT

private slots:
    // Runs before every data row, not once per test function, and cleanup runs after every row
    // even if it failed. What a dialog remembers is therefore tested by opening it several times
    // within one function.
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }

    void openDialogChoosesTheMapFile();
    void saveDialogChoosesTheMoveFile_data();
    void saveDialogChoosesTheMoveFile();
    void saveDialogStartsFromTheLastChoice();
    void fileDialogStartsCleanAtEveryUse_data();
    void fileDialogStartsCleanAtEveryUse();
    void fontDialogChangesTheListingOnly();
    void fontDialogShowsTheListingsFont();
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
    void fileDialogColumnsShowTheirTexts();
    void fileDialogColumnsAreCzech();
    void droppedFileBecomesTheMap_data();
    void droppedFileBecomesTheMap();
    void namesThatAreNotTextOpenTheirFiles_data();
    void namesThatAreNotTextOpenTheirFiles();
};

void TestDialogs::openDialogChoosesTheMapFile() {
    const QString chosen = file(QStringLiteral("nová mapa.txt")); // need not exist
    // A failed check inside the lambda returns from the lambda only, and the test function goes on
    // after the click. The comparisons that follow each click are what show that the dialog's
    // answer reached the window.
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [this, &chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), form_);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->nameFilters(), QStringList(QStringLiteral("textové soubory (*.txt)")));
        dialog->selectFile(chosen);
        // The call goes through the public QDialog::accept, but accept is virtual, so
        // QFileDialog's own checks of the selected name still run.
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QDir::toNativeSeparators(chosen));

    // A name typed and then cancelled is not where the dialog starts the next time.
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // The confirmed name is offered again. A different name is then selected and rejected, and
        // the third opening must still offer the first one.
        QCOMPARE(dialog->selectedFiles(), QStringList(chosen));
        dialog->selectFile(chosen + QStringLiteral(".jina"));
        dialog->reject();
    });
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QDir::toNativeSeparators(chosen));
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [&chosen](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(chosen));
    });

    // The dialog let a file that does not exist be confirmed; its absence is reported only when
    // the run is started.
    QCOMPARE(clickStart(), QStringLiteral("File not found."));
}

// The rule in the table: .txt is appended unless the name already ends in it, whatever the case,
// and the letters are kept as typed. So MOVES.TXT stays as it is, while moves.dat becomes
// moves.dat.txt and movestxt, having no dot, becomes movestxt.txt.
void TestDialogs::saveDialogChoosesTheMoveFile_data() {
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

void TestDialogs::saveDialogChoosesTheMoveFile() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, expected);
    // An existing file gets the content "old", so that the end of the test can tell whether
    // choosing it changed anything.
    const QString chosen = exists ? writeFile(name, "old") : file(name);

    clickWithModal(control<QPushButton>(*form_, "Button1"), [this, &chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), form_);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList(QStringLiteral("textové soubory (*.txt)")));
        // With a default suffix Qt would complete only names that have no extension at all, and
        // moves.dat would stay moves.dat. The suffix is empty, so the .txt in the expected names
        // is added outside Qt's dialog.
        QCOMPARE(dialog->defaultSuffix(), QString());
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });

    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(), QDir::toNativeSeparators(file(expected)));
    // Choosing a name neither creates nor touches a file. For moves.dat the field shows
    // moves.dat.txt, yet moves.dat is still there with its old content.
    QCOMPARE(QFile::exists(chosen), exists);
    if (exists)
        QCOMPARE(readFile(chosen), QByteArray("old"));
}

void TestDialogs::saveDialogStartsFromTheLastChoice() {
    const QString chosen = file(QStringLiteral("moves"));
    clickWithModal(control<QPushButton>(*form_, "Button1"), [&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    clickWithModal(control<QPushButton>(*form_, "Button1"), [&chosen](QWidget* modal) {
        // The dialog offers the name as it was chosen, moves, although the completed name
        // moves.txt is what the path field shows.
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(chosen));
    });
}

void TestDialogs::fileDialogStartsCleanAtEveryUse_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Jiná mapa") << "btJinaMapa";
    QTest::newRow("Jiný soubor") << "Button1";
}

// The button is used three times: cancelled after browsing, confirmed with a file in the
// subfolder, then opened once more. The first two uses show that a cancelled visit leaves no
// trace, the last that a confirmed one does.
void TestDialogs::fileDialogStartsCleanAtEveryUse() {
    QFETCH(QString, button);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    const auto nameField = [](QFileDialog* dialog) {
        // fileNameEdit is the object name inside Qt's own file dialog. A native system dialog has
        // no such child, so this lookup depends on the Qt dialog being used.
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
    // The QPointer turns null when the dialog is destroyed. The check follows the click directly,
    // so the dialog must be deleted by the time the click has been handled, not merely hidden.
    QVERIFY(first.isNull());
    clickWithModal(pushButton, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Nothing has been confirmed yet, so the start is the current directory with an empty
        // name, even though the cancelled dialog was left in the subfolder.
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
        QCOMPARE(nameField(dialog), QString());
        // Its history holds no folder but the one it shows.
        QCOMPARE(dialog->history(), QStringList(QDir::toNativeSeparators(QDir::currentPath())));
        // The full path selects a file in a folder the dialog is not showing; the next opening
        // must take both the folder and the bare name from it.
        dialog->selectFile(folder + QStringLiteral("/zvoleny.txt"));
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });

    // The next use starts in the folder of the confirmed name, with that name.
    clickWithModal(pushButton, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QCOMPARE(dialog->directory().absolutePath(), folder);
        QCOMPARE(nameField(dialog), QStringLiteral("zvoleny.txt"));
    });
    QVERIFY(form_->findChildren<QFileDialog*>().isEmpty());
    // A dialog is a window of its own even when it has a parent, so the visible top-level windows
    // are looked through as well as the children of the form. Only the main window may still be
    // showing.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window == form_, qPrintable(window->objectName()));
}

void TestDialogs::fontDialogChangesTheListingOnly() {
    // The state of the neighbouring widgets is taken before the dialog opens, to show afterwards
    // that the choice reached Memo1 and nothing else.
    const QFont memo2Font = control<QPlainTextEdit>(*form_, "Memo2")->font();
    const QPalette memo2Palette = control<QPlainTextEdit>(*form_, "Memo2")->palette();
    const QFont buttonFont = control<QPushButton>(*form_, "btFont")->font();
    const QFont chosen(QStringLiteral("Liberation Serif"), 14, QFont::Bold);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);

    clickWithModal(
        control<QPushButton>(*form_, "btFont"), [this, &chosen, &windowText](QWidget* modal) {
            QVERIFY(modal);
            QCOMPARE(modal->parentWidget(), form_);
            QCOMPARE(modal->windowTitle(), QStringLiteral("Písmo"));
            const QFont start = fontChooser(modal)->currentFont();
            const QFont designed(QStringLiteral("MS Sans Serif"), 8);
            // The designed family need not be installed, so both sides are compared after font
            // matching, as the families that would really be used.
            QCOMPARE(QFontInfo(start).family(), QFontInfo(designed).family());
            QCOMPARE(start.pointSize(), 8);
            QVERIFY(!start.bold());
            // The font chooser sits inside a larger dialog and brings no buttons of its own; the
            // outer dialog's button box is what confirm() clicks.
            QVERIFY(fontChooser(modal)->testOption(QFontDialog::NoButtons));

            // The window text colour first, then the sixteen standard colours.
            QComboBox* colours = colourChoice(modal);
            // One entry for the window text colour plus sixteen standard ones gives 17. Standard
            // colours therefore start at index 1, and index 10, used throughout these tests, is
            // red, (255, 0, 0).
            QCOMPARE(colours->count(), 17);
            QCOMPARE(colours->currentIndex(), 0);
            // The icon is drawn at 16 by 12 and read at (8, 6), near its middle, so that a border
            // around the swatch would not be mistaken for its colour.
            QCOMPARE(colours->itemIcon(0).pixmap(16, 12).toImage().pixelColor(8, 6), windowText);
            QCOMPARE(colours->itemText(10), QStringLiteral("Červená"));

            fontChooser(modal)->setCurrentFont(chosen);
            colours->setCurrentIndex(10);
            confirm(modal);
        });

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->font().family(), chosen.family());
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->font().pointSize(), 14);
    QVERIFY(control<QPlainTextEdit>(*form_, "Memo1")->font().bold());
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->palette().color(QPalette::Text),
             QColor(255, 0, 0));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->font(), memo2Font);
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo2")->palette(), memo2Palette);
    QCOMPARE(control<QPushButton>(*form_, "btFont")->font(), buttonFont);
    // Once confirmed, the dialog is no longer a child of the form; the next click has to build or
    // attach a new one that gets its starting values from the remembered choice.
    QVERIFY(form_->findChildren<QDialog*>().isEmpty());

    // The next use starts from this choice; confirming the window text colour brings it back.
    clickWithModal(control<QPushButton>(*form_, "btFont"), [this, &chosen](QWidget* modal) {
        const QFont start = fontChooser(modal)->currentFont();
        QCOMPARE(start.family(), chosen.family());
        QCOMPARE(start.pointSize(), 14);
        QCOMPARE(colourChoice(modal)->currentIndex(), 10);
        // Index 0 stands for the window text colour. Only the colour is changed here, and Memo1
        // must go from red back to that colour.
        colourChoice(modal)->setCurrentIndex(0);
        confirm(modal);
    });
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->palette().color(QPalette::Text), windowText);
}

// The dialog starts from its own font, and shows beside it the font the listing has now, which
// the listing's tooltip names too.
void TestDialogs::fontDialogShowsTheListingsFont() {
    auto* listing = control<QPlainTextEdit>(*form_, "Memo1");
    const QString designed = QStringLiteral("Courier, velikost 10, tučné");
    // The description names the family, the size and, for a bold font, "tučné". The font chosen
    // further down is not bold, so its description ends after the size.
    QCOMPARE(listing->toolTip(), QStringLiteral("Písmo výpisu: ") + designed);
    // Where the pointer rests on no finding of the map.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), listing->viewport()->mapToGlobal(QPoint(5, 5)));
    // A text edit receives its mouse and help events at the viewport, so the event is sent there,
    // with the position in viewport coordinates. The tooltip text is then waited for.
    QApplication::sendEvent(listing->viewport(), &hover);
    QTRY_COMPARE(QToolTip::text(), listing->toolTip());

    const QFont chosen(QStringLiteral("Liberation Serif"), 14);
    QStringList seen;
    // Each call adds three strings: the title of the group, the family of its sample, and the
    // family the chooser starts from. Two openings give the six strings compared at the end.
    const auto look = [&seen](QWidget* modal) {
        auto* now = modal->findChild<QGroupBox*>(QStringLiteral("listingNow"));
        QVERIFY(now);
        const QLabel* sample = now->findChild<QLabel*>();
        seen << now->title() << sample->font().family()
             << fontChooser(modal)->currentFont().family();
    };
    clickWithModal(control<QPushButton>(*form_, "btFont"), [&](QWidget* modal) {
        look(modal);
        fontChooser(modal)->setCurrentFont(chosen);
        colourChoice(modal)->setCurrentIndex(10);
        confirm(modal);
    });
    QCOMPARE(listing->toolTip(), QStringLiteral("Písmo výpisu: Liberation Serif, velikost 14"));
    clickWithModal(control<QPushButton>(*form_, "btFont"), [&](QWidget* modal) {
        look(modal);
        const QLabel* sample =
            modal->findChild<QGroupBox*>(QStringLiteral("listingNow"))->findChild<QLabel*>();
        // The sample is a label, which draws with the WindowText role, while the listing is a text
        // edit and uses Text. The same red has to be looked up under a different role in each.
        QCOMPARE(sample->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        modal->close();
    });
    // At the first opening the two fonts differ: the listing has Courier while the chooser starts
    // from its own font. After the confirmation both are the chosen family, so the second three
    // strings agree.
    QCOMPARE(seen,
             (QStringList{QStringLiteral("Výpis nyní: ") + designed, QStringLiteral("Courier"),
                          QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(),
                          QStringLiteral("Výpis nyní: Liberation Serif, velikost 14"),
                          chosen.family(), chosen.family()}));
}

// The texts are compared with their mnemonic marks, so the & has to stand before the same letter
// as in the translation.
void TestDialogs::qtDialogsSpeakCzech_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("open") << "btJinaMapa"
                          << QStringList{"Hledat v:", "Název &souboru:", "Soubory typu:"};
    QTest::newRow("save") << "Button1" << QStringList{"Hledat v:", "Název &souboru:"};
    QTest::newRow("font") << "btFont" << QStringList{"&Velikost",   "Efekty",  "Vzorek",
                                                     "&Podtrhnout", "&Barva:", "Storno"};
}

// Qt's own texts in the dialogs, next to the program's.
void TestDialogs::qtDialogsSpeakCzech() {
    QFETCH(QString, button);
    QFETCH(QStringList, texts);
    QStringList shown;
    // Labels, group titles and button captions go into one list, so a text is found whichever kind
    // of widget shows it. On failure the whole list is printed beside the missing text.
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

void TestDialogs::fontDialogConfirmsWithReturnFromAnyField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Five fields with two keys each give ten rows. The keypad's Enter has its own key code and
    // carries the keypad modifier, so handling Return alone would not be enough.
    for (const char* field : {"family list", "style list", "size field", "underline", "colours"}) {
        QTest::addRow("%s, Return", field) << field << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("%s, keypad Enter", field)
            << field << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

void TestDialogs::fontDialogConfirmsWithReturnFromAnyField() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Starts as true so that the test fails if the lambda leaves early at a failed check and never
    // reads the dialog's state.
    bool stillOpen = true;
    clickWithModal(control<QPushButton>(*form_, "btFont"), [&](QWidget* modal) {
        QVERIFY(modal);
        // OK is this dialog's default button; the main window has none
        // (returnPressesTheFocusedButton).
        QVERIFY(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isDefault());
        FontChooser* chooser = fontChooser(modal);
        chooser->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 14));
        // The lists are told apart by their order alone: first the families, then the styles.
        // value() returns null for a missing list where operator[] would assert, and the check of
        // target below then reports it.
        const QList<QListView*> lists = chooser->findChildren<QListView*>();
        QWidget* target = nullptr;
        if (field == "family list")
            target = lists.value(0);
        else if (field == "style list")
            target = lists.value(1);
        else if (field == "colours")
            target = colourChoice(modal);
        // The size field is found through its label, whose buddy is the widget that the mnemonic
        // moves to; the underline box is found by its caption. Both depend on the Czech texts
        // being in place.
        for (const QLabel* label : chooser->findChildren<QLabel*>())
            if (field == "size field" && label->text() == QStringLiteral("&Velikost"))
                target = label->buddy();
        for (QCheckBox* box : chooser->findChildren<QCheckBox*>())
            if (field == "underline" && box->text() == QStringLiteral("&Podtrhnout"))
                target = box;
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Read directly after the key press, so the dialog has to close while the key is being
        // handled.
        stillOpen = modal->isVisible();
    });
    QVERIFY(!stillOpen);
    // A closed dialog could also have been cancelled. The new font in the listing shows that the
    // key confirmed it.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->font().family(),
             QStringLiteral("Liberation Serif"));
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->font().pointSize(), 14);
}

void TestDialogs::fontSampleShowsTheChosenColour() {
    clickWithModal(control<QPushButton>(*form_, "btFont"), [](QWidget* modal) {
        QVERIFY(modal);
        const QLineEdit* sample = nullptr;
        // The sample is recognised by its parent: of the chooser's line edits, it is the one
        // placed directly in a group box.
        for (const QLineEdit* edit : fontChooser(modal)->findChildren<QLineEdit*>())
            if (qobject_cast<QGroupBox*>(edit->parentWidget()))
                sample = edit;
        QVERIFY(sample);
        QCOMPARE(sample->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::WindowText));
        // The dialog is not confirmed here; the sample has to follow the colour list at once.
        colourChoice(modal)->setCurrentIndex(10);
        QCOMPARE(sample->palette().color(QPalette::Text), QColor(255, 0, 0));
    });
}

void TestDialogs::familyChangeKeepsTheUprightStyle_data() {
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

void TestDialogs::familyChangeKeepsTheUprightStyle() {
    QFETCH(QString, family);
    QFETCH(QString, style);
    // The families depend on the machine, so a row whose family is missing is skipped instead of
    // failing.
    if (!QFontDatabase::hasFamily(family))
        QSKIP("the family is not installed");
    QString chosen;
    clickWithModal(control<QPushButton>(*form_, "btFont"), [&](QWidget* modal) {
        QVERIFY(modal);
        FontChooser* chooser = fontChooser(modal);
        // Opened in the upright style of its own font.
        QVERIFY(!chooser->currentFont().italic());
        QCOMPARE(chooser->currentFont().weight(), QFont::Normal);
        QListView* families = chooser->findChildren<QListView*>().value(0);
        // At most one match is requested, so the result has one row when the family is listed and
        // none otherwise. The match is exact, because a prefix search for "DejaVu Sans" would also
        // accept "DejaVu Sans Mono".
        const QModelIndexList rows = families->model()->match(
            families->model()->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        // Only the family is changed. Which style goes with it is left to the chooser, and its
        // name is kept in a variable of the test because the dialog does not outlive the click.
        families->setCurrentIndex(rows.first());
        chosen = chooser->currentFont().styleName();
    });
    QCOMPARE(chosen, style);
}

// A family that two foundries provide appears once, by its name, also on the next opening.
void TestDialogs::fontFamiliesAreListedOnce() {
    // The first round confirms the last family in the list, so the second opens with that family
    // as its starting font and the list must still be free of duplicates.
    for (int opening = 0; opening < 2; ++opening) {
        clickWithModal(control<QPushButton>(*form_, "btFont"), [](QWidget* modal) {
            QVERIFY(modal);
            FontChooser* chooser = fontChooser(modal);
            QListView* families = chooser->findChildren<QListView*>().value(0);
            QStringList names;
            for (int row = 0; row < families->model()->rowCount(); ++row)
                names << families->model()->index(row, 0).data().toString();
            QVERIFY(!names.isEmpty());
            // A set drops repeated names, so equal sizes mean that no family occurs twice.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
            // Qt tells families of the same name apart by adding the foundry in brackets, as in
            // "Name [Foundry]". No such form may reach the list.
            for (const QString& name : names)
                QVERIFY2(!name.endsWith(u']'), qPrintable(name));
            const QString last = names.last();
            families->setCurrentIndex(families->model()->index(int(names.size()) - 1, 0));
            // The family of the resulting font must be exactly the listed name, so a name
            // shortened for display still has to select a real font.
            QCOMPARE(chooser->currentFont().family(), last);
            confirm(modal);
        });
    }
}

// Qt's dialog keeps a folder selected in its list while a name is typed, and Return would then
// change into that folder; the typed name of an existing file wins.
void TestDialogs::typedFileIsConfirmedOverASelectedFolder() {
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("q")));
    const QString map = writeFile(QStringLiteral("q/mapa.txt"), kCorner);
    // Confirming a name in the parent folder makes the dialog open there, where the folder q is in
    // the list. The empty second path gives no move file.
    form_->confirmFiles(toPath(file(QStringLiteral("jina.txt"))), {});
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [this, &map](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(list && name);
        QModelIndex folder;
        // Qt's file system model reads folders in the background, so the search is repeated until
        // the row for q appears.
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
        // The folder is selected after the name has been typed, so that both are in place when
        // Return is pressed: the text names the file and the selection names the folder.
        list->selectionModel()->select(folder, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        Q_UNUSED(this);
    });
    // The path in the field shows that Return confirmed the file. Had the dialog changed into q
    // instead, it would have stayed open and the field would still name jina.txt.
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QDir::toNativeSeparators(map));
}

void TestDialogs::fileDialogsKeepTheirSize_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("open") << "btJinaMapa";
    QTest::newRow("save") << "Button1";
}

// Large enough at first for the size, type and date columns; afterwards as the user left it.
void TestDialogs::fileDialogsKeepTheirSize() {
    QFETCH(QString, button);
    auto* pushButton = form_->findChild<QPushButton*>(button);
    QSize opened;
    clickWithModal(pushButton, [&opened](QWidget* modal) {
        QVERIFY(modal);
        opened = modal->size();
        // The size is read first and changed afterwards, so the first comparison sees the initial
        // 800 by 500 and the second the 900 by 650 set here.
        modal->resize(900, 650);
    });
    QCOMPARE(opened, QSize(800, 500));
    clickWithModal(pushButton, [&opened](QWidget* modal) { opened = modal->size(); });
    QCOMPARE(opened, QSize(900, 650));
}

// The size, type and date columns are as wide as their texts once the folder is listed.
void TestDialogs::fileDialogColumnsShowTheirTexts() {
    const QString map = writeFile(QStringLiteral("mapa s dlouhým jménem.txt"), kCorner);
    // Confirming the map makes its folder the one the dialog opens in. The map is the only entry
    // there, so a row count of one means that the listing is complete.
    form_->confirmFiles(toPath(map), {});
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [](QWidget* modal) {
        QVERIFY(modal);
        auto* details = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(details);
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 1);
        const QAbstractItemView* view = details; // where the text's width is public
        // Starts at 1 because column 0 holds the name, which may be cut short. The widths are
        // waited for, since they can be adjusted only after the rows have arrived.
        for (int column = 1; column < details->model()->columnCount(); ++column)
            QTRY_VERIFY2(details->columnWidth(column) >= view->sizeHintForColumn(column),
                         qPrintable(QString::number(column)));
    });
}

// Run under an English system locale (see CMakeLists.txt): the sizes, types and dates in Czech.
void TestDialogs::fileDialogColumnsAreCzech() {
    // A precondition: under a Czech system locale the comparison below would pass even if the
    // dialog simply followed the system.
    QCOMPARE(QLocale::system().language(), QLocale::English);
    // The file has exactly 251 bytes, few enough to be shown in plain bytes, and the number
    // returns in the expected text "251 bajtů".
    const QString map = writeFile(QStringLiteral("mapa.txt"), QByteArray(251, 'X'));
    const QDateTime modified = QFileInfo(map).lastModified();
    form_->confirmFiles(toPath(map), {});
    QStringList shown;
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [&shown](QWidget* modal) {
        QVERIFY(modal);
        auto* details = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(details);
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 1);
        const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
        // Columns 1 to 3 are the size, the type and the date of the single row; the name in column
        // 0 is not translated.
        for (int column = 1; column < 4; ++column)
            shown << row.siblingAtColumn(column).data().toString();
    });
    // The expected date is formatted with an explicit Czech locale from the file's own time stamp,
    // so it depends neither on the system locale nor on the time of the run.
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QCOMPARE(shown,
             (QStringList{QStringLiteral("251 bajtů"), QStringLiteral("prostý textový dokument"),
                          czech.toString(modified, QLocale::ShortFormat)}));
    // The program's own numbers keep their form.
    QCOMPARE(QString::number(1234567), QStringLiteral("1234567"));
}

void TestDialogs::cancelledDialogChangesNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Jiná mapa") << "btJinaMapa";
    QTest::newRow("Jiný soubor") << "Button1";
    QTest::newRow("Změň font") << "btFont";
}

void TestDialogs::cancelledDialogChangesNothing() {
    QFETCH(QString, button);
    const QString mapPath = control<QLineEdit>(*form_, "edVstup")->text();
    const QString movePath = control<QLineEdit>(*form_, "edTXT")->text();
    const QFont listingFont = control<QPlainTextEdit>(*form_, "Memo1")->font();
    const QPalette listingPalette = control<QPlainTextEdit>(*form_, "Memo1")->palette();
    // Shows that a dialog really appeared. Without it the comparisons below would also pass for a
    // button that does nothing.
    bool opened = false;

    clickWithModal(form_->findChild<QPushButton*>(button), [this, &opened](QWidget* modal) {
        opened = modal != nullptr;
        // One lambda serves all three buttons. Each kind of dialog gets a choice that differs from
        // the current state, so that closing it has something to discard.
        if (auto* fileDialog = qobject_cast<QFileDialog*>(modal))
            fileDialog->selectFile(file(QStringLiteral("jiny.txt")));
        if (QFontDialog* fonts = modal->findChild<QFontDialog*>()) {
            fonts->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 20));
            colourChoice(modal)->setCurrentIndex(10);
        }
        // Closing a dialog's window counts as rejecting it, so this covers the window's close
        // button as well as Cancel.
        modal->close();
    });

    QVERIFY(opened);
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), mapPath);
    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(), movePath);
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->font(), listingFont);
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->palette(), listingPalette);
    QVERIFY(!QFile::exists(file(QStringLiteral("jiny.txt"))));

    // The font dialog starts again from its designed font and colour.
    if (button == QStringLiteral("btFont")) {
        // The discarded choice was size 20 and colour 10; the next opening must show 8 and 0
        // instead.
        clickWithModal(control<QPushButton>(*form_, "btFont"), [](QWidget* modal) {
            QCOMPARE(fontChooser(modal)->currentFont().pointSize(), 8);
            QCOMPARE(colourChoice(modal)->currentIndex(), 0);
        });
    }
}

void TestDialogs::filesGivenAtStartAreConfirmed_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("shownMoves"); // in edTXT, in the test's folder unless absolute
    // Without a move file the field keeps the path it showed from the start, which is why this
    // row's expected text is absolute.
    QTest::newRow("map only") << "mapa.txt" << QString() << "C:\\02\\a.txt";
    QTest::newRow("moves without extension") << "mapa.txt"
                                             << "tahy"
                                             << "tahy.txt";
    QTest::newRow("moves ending in .TXT") << "mapa.txt"
                                          << "TAHY.TXT"
                                          << "TAHY.TXT";
}

// Files given on the command line, and a dropped map, count as confirmed in the dialogs.

// Files given on the command line, and a dropped map, count as confirmed in the dialogs.
void TestDialogs::filesGivenAtStartAreConfirmed() {
    QFETCH(QString, map);
    QFETCH(QString, moves);
    QFETCH(QString, shownMoves);
    // An empty name stays empty. Passed through file() it would turn into a path in the test's
    // folder and count as a given move file.
    const QString movePath = moves.isEmpty() ? moves : file(moves);
    form_->confirmFiles(toPath(file(map)), toPath(movePath));

    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QDir::toNativeSeparators(file(map)));
    QCOMPARE(control<QLineEdit>(*form_, "edTXT")->text(),
             moves.isEmpty() ? shownMoves : QDir::toNativeSeparators(file(shownMoves)));
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [this, &map](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(file(map)));
    });
    if (!moves.isEmpty()) {
        clickWithModal(control<QPushButton>(*form_, "Button1"), [&movePath](QWidget* modal) {
            // As after a choice in the dialog, the name is offered as it was given: for tahy the
            // field shows tahy.txt, but the dialog selects tahy.
            QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(movePath));
        });
    }
}

// In UTF-8 the byte E9 opens a sequence of three bytes, and here no continuation byte follows it,
// so these names cannot be decoded. A \x escape takes in every hex digit after it, so the
// character following E9 in these literals must not be one.
void TestDialogs::namesThatAreNotTextOpenTheirFiles_data() {
    QTest::addColumn<QByteArray>("map");     // in the test's folder
    QTest::addColumn<QByteArray>("moves");   // as given
    QTest::addColumn<QByteArray>("written"); // the move file's name
    QTest::newRow("both names") << QByteArray("mapa\xE9.txt") << QByteArray("tahy\xE9.txt")
                                << QByteArray("tahy\xE9.txt");
    QTest::newRow("moves without extension")
        << QByteArray("mapa.txt") << QByteArray("tahy\xE9") << QByteArray("tahy\xE9.txt");
    QTest::newRow("in a folder") << QByteArray("slo\xE9ka/mapa.txt") << QByteArray("slo\xE9ka/t")
                                 << QByteArray("slo\xE9ka/t.txt");
}

// Names given on the command line in bytes that are not UTF-8: the fields show replacement
// characters, and the run still reads and writes the files of those very names.
void TestDialogs::namesThatAreNotTextOpenTheirFiles() {
    QFETCH(QByteArray, map);
    QFETCH(QByteArray, moves);
    QFETCH(QByteArray, written);
    const std::filesystem::path folder = toPath(dir_->path());
    const EmptiedAtEnd emptied(folder);
    const auto inFolder = [&folder](const QByteArray& name) {
        // The path is built from the raw bytes. Going through QString would put replacement
        // characters in place of E9 and name a different file.
        return folder / std::filesystem::path(name.toStdString());
    };
    std::filesystem::create_directories(inFolder(map).parent_path());
    std::ofstream(inFolder(map), std::ios::binary) << kCorner.toStdString();

    form_->confirmFiles(inFolder(map), inFolder(moves));
    // Either field is enough, because in the row without an extension only the move file's name
    // contains the byte.
    QVERIFY(control<QLineEdit>(*form_, "edVstup")->text().contains(QChar::ReplacementCharacter) ||
            control<QLineEdit>(*form_, "edTXT")->text().contains(QChar::ReplacementCharacter));
    QCOMPARE(clickStart(), QString());

    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), kCornerListing);
    // Compared as bytes, so the CR LF after every line, the last one included, is part of what is
    // checked.
    QCOMPARE(readBytes(inFolder(written)), QByteArray("1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"));
    // Nothing was written under a name of the replacement characters.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    // Exactly the map and the move file. The count goes into subfolders but leaves the folders
    // themselves out, so the row with a subfolder also gives two.
    QCOMPARE(files, 2);
}

// Only the first address counts: b.txt wins over a.txt in the order given, and a web address in
// front refuses the drop even if a local file follows. The map also has to be a file, not a
// folder, and the source has to offer copying.
void TestDialogs::droppedFileBecomesTheMap_data() {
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

void TestDialogs::droppedFileBecomesTheMap() {
    QFETCH(QString, target);
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, map);

    QWidget* widget = form_;
    // A text edit gets its drag events at the viewport, so for the listing that is the widget to
    // send them to.
    if (target == QStringLiteral("Memo1"))
        widget = control<QPlainTextEdit>(*form_, "Memo1")->viewport();
    else if (target != QStringLiteral("Form1"))
        widget = form_->findChild<QWidget*>(target);
    QMimeData data;
    QList<QUrl> addresses;
    // A colon marks a complete address; other entries are names in the test's folder. The entry
    // "." thus becomes the address of the folder itself.
    for (const QString& url : urls)
        addresses << (url.contains(u':') ? QUrl(url) : QUrl::fromLocalFile(file(url)));
    data.setUrls(addresses);
    const QString shownBefore = control<QLineEdit>(*form_, "edVstup")->text();
    const QPoint centre = widget->rect().center();
    const auto possible = Qt::DropActions(actions);

    QDragEnterEvent enter(centre, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // The refusal must already show when the pointer enters, since that answer tells the user
    // whether dropping will work. The drop is then sent in every row, so a refused one is also
    // seen to have no effect.
    QCOMPARE(enter.isAccepted(), !map.isEmpty());
    QDropEvent drop(centre, possible, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QCOMPARE(drop.isAccepted(), !map.isEmpty());

    // By default a text edit inserts dropped addresses as text. The listing stays empty, which
    // also shows that the drop only chooses the map and does not start a run.
    QCOMPARE(control<QPlainTextEdit>(*form_, "Memo1")->toPlainText(), QString());
    if (map.isEmpty()) {
        QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), shownBefore);
        return;
    }
    // The result is a copy even though a move was offered too: a source that is told "move" may
    // delete its file afterwards.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(control<QLineEdit>(*form_, "edVstup")->text(), QDir::toNativeSeparators(file(map)));
    clickWithModal(control<QPushButton>(*form_, "btJinaMapa"), [this, &map](QWidget* modal) {
        QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles(), QStringList(file(map)));
    });
}

// Written out in place of QTEST_MAIN, so that the tests run under the program's own Application
// class. It has to be constructed before any widget exists, and the number of failed tests becomes
// the exit code.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
