#pragma once

#include <QString>
#include <QStringList>

namespace trasa {

// What the command line asks for.
struct CommandLine {
    enum class Action { Windows, Batch, Help, Version, UsageError };

    Action action = Action::Windows;
    QString map;     // as given; empty when not given
    QString moves;   // as given; empty when not given
    QString picture; // batch only; empty when not given
    QString error;   // what is wrong, for a usage error
};

// Parses the arguments, the program's name first. Needs no application object, so that the choice
// between the windows and a run without a display is made before one exists.
CommandLine parseCommandLine(const QStringList& arguments);

// The usage and the options, for --help and after a usage error.
QString usageText();

} // namespace trasa
