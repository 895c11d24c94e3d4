#pragma once

#include "arguments.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace trasa {

// One of Qt's own options as given: "-style=fusion", or "-platform" with its value "offscreen".
struct QtOption {
    Argument option;
    std::optional<Argument> value;
};

// What the command line asks for.
struct CommandLine {
    enum class Action { Windows, Batch, ManyMaps, Help, Version, UsageError };

    Action action = Action::Windows;
    // Files as given, byte for byte; empty when not given.
    std::filesystem::path map;
    std::filesystem::path moves;
    std::filesystem::path picture; // batch only
    // Qt's own options with their values, in their order, for the windows' application object.
    std::vector<QtOption> qtOptions;
    QString error; // what is wrong, for a usage error

    // Many maps in one batch run, into one folder.
    std::vector<std::filesystem::path> maps;
    std::filesystem::path outDir;
    bool pictures = false;
    int jobs = 0; // 0: not given

    bool json = false; // batch only: a JSON line per map in place of the Czech lines
};

// An argument as text for messages: bytes that are not UTF-8 show as replacement characters.
QString argumentText(const Argument& argument);

// Parses the arguments, the program's name first. Needs no application object, so that the choice
// between the windows and a run without a display is made before one exists.
CommandLine parseCommandLine(const std::vector<Argument>& arguments);

// The usage and the options, for --help; no line is wider than 80 columns.
QString usageText();

// What follows a usage error's own line.
inline constexpr const char* kTryHelp = "Zkuste „trasa --help“.";

// The version, the copyright, the licence and the warranty, for --version.
QString versionText();

} // namespace trasa
