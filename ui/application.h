#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>

#include <exception>
#include <functional>

namespace trasa {

// The application object: the program title, Qt's own texts in Czech, the window icon and the
// error box.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // Shows the error box; the program goes on afterwards.
    void showException(const std::exception& error);

    // Runs an event handler. A failure ends the handler and goes to the error box, so that no
    // exception travels through Qt's event loop.
    static void runHandler(const std::function<void()>& handler);

    // The executable's name without its folder and without everything from its first full stop,
    // lower-cased from its second character on.
    static QString programTitle(const QString& executablePath);

    // Qt's own Czech texts (dialogs, context menus, buttons), as loaded at start-up.
    const QTranslator& qtTexts() const { return qtTexts_; }

private:
    QString title_;
    QTranslator qtTexts_;
};

} // namespace trasa
