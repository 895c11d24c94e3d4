#include "application.h"

#include "io_error.h"

#include <QFont>
#include <QMessageBox>

namespace trasa {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(programTitle(applicationFilePath())) {
    // The layout asks for Windows fonts; where they are missing, look-alikes draw its texts.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

void Application::showException(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(errorText(error.what())),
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
