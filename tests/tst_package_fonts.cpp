#include "application.h"
#include "window_test.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QSet>

using trasa::Application;

namespace {

// The folders that hold the font files of the packages, as dpkg lists them; empty where dpkg
// cannot tell, or a package is not installed.
QStringList fontFolders(const QStringList& packages) {
    QSet<QString> folders;
    for (const QString& package : packages) {
        QProcess dpkg;
        dpkg.start(QStringLiteral("dpkg-query"), {QStringLiteral("-L"), package});
        if (!dpkg.waitForFinished(30000) || dpkg.exitCode() != 0)
            return {};
        for (const QString& file : QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n')) {
            if (file.endsWith(QLatin1String(".ttf")) || file.endsWith(QLatin1String(".otf")))
                folders.insert(QFileInfo(file).path());
        }
    }
    QStringList sorted(folders.begin(), folders.end());
    sorted.sort();
    return sorted;
}

// A fontconfig setup that knows these fonts only, with the system's rules and a cache in `dir`.
bool useOnlyFonts(const QStringList& folders, const QString& dir) {
    QByteArray config = "<?xml version=\"1.0\"?>\n"
                        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                        "<fontconfig>\n";
    for (const QString& folder : folders)
        config += "  <dir>" + folder.toUtf8() + "</dir>\n";
    config += "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
              "  <cachedir>" +
              dir.toUtf8() + "/cache</cachedir>\n</fontconfig>\n";
    QFile file(dir + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return false;
    return qputenv("FONTCONFIG_FILE", file.fileName().toUtf8());
}

} // namespace

// Installed with only its dependencies, the program draws Qt's own dialogs and its error box in a
// proportional font: where fontconfig's sans-serif falls back to a typewriter font, the texts of
// the file dialog and the error box look broken.
class TestPackageFonts : public QObject, protected WindowTest {
    Q_OBJECT

public:
    explicit TestPackageFonts(bool fontsKnown) : fontsKnown_(fontsKnown) {}

private slots:
    void init() {
        if (!fontsKnown_)
            QSKIP("dpkg does not list the fonts of the package's dependencies here");
        openWindows();
    }
    void cleanup() { closeWindows(); }

    void dialogsDrawProportionally_data();
    void dialogsDrawProportionally();

private:
    bool fontsKnown_;
};

void TestPackageFonts::dialogsDrawProportionally_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("the open dialog") << "btJinaMapa";
    QTest::newRow("the error box") << "btStart"; // the map file is missing
}

void TestPackageFonts::dialogsDrawProportionally() {
    QFETCH(QString, button);
    setPaths(file(QStringLiteral("nic.txt")), file(QStringLiteral("tahy.txt")));
    clickWithModal(control<QPushButton>(*form_, qPrintable(button)), [](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            const QFontInfo font(label->font());
            QVERIFY2(!font.fixedPitch(), qPrintable(font.family()));
        }
        QVERIFY(!modal->findChildren<QLabel*>().isEmpty());
    });
}

int main(int argc, char* argv[]) {
    QTemporaryDir fonts;
    const QStringList folders =
        fontFolders(QStringLiteral(TRASA_FONT_PACKAGES).split(u',', Qt::SkipEmptyParts));
    const bool fontsKnown = !folders.isEmpty() && useOnlyFonts(folders, fonts.path());
    Application application(argc, argv);
    TestPackageFonts test(fontsKnown);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_package_fonts.moc"
