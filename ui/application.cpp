#include "application.h"

#include "accessibility.h"
#include "io_error.h"
#include "program_icon.h"
#include "window_focus.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>

// The icons are compiled into this library; a static library's resources are registered by hand.
// Outside any namespace, as the macro needs.
static void registerIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace trasa {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(programTitle(applicationFilePath())) {
    // The layout asks for Windows fonts; where they are missing, look-alikes draw its texts.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The program's own texts are Czech whatever the system's language, so Qt's are too.
    if (qtTexts_.load(QStringLiteral("qtbase_cs"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
    // And so are their numbers, dates and file types; the program writes its own numbers without
    // a locale.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // Lets task bars and compositors match the windows to trasa.desktop.
    setDesktopFileName(QStringLiteral("trasa"));
    registerIcons();
    setWindowIcon(programIcon());
    new WindowFocus(this);
    installAccessibleRoles();
}

void Application::showException(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(errorText(error)),
                    QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Application::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        qobject_cast<Application*>(instance())->showException(error);
    }
}

QString Application::programTitle(const QString& executablePath) {
    const QString name = executablePath.section(u'/', -1).section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

} // namespace trasa
