#include "batch.h"
#include "command_line.h"
#include "console.h"
#include "display_check.h"
#include "exit_status.h"
#include "io_error.h"
#include "many_maps.h"
#include "os_file.h"
#include "standard_stream.h"
#include "window_mode.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <csignal>
#include <new>
#include <string>
#include <vector>

namespace trasa {

namespace {

// Qt's options for its application object, as the C runtime hands arguments over.
std::vector<std::string> qtArguments(const char* programName, const CommandLine& line) {
    std::vector<std::string> arguments{programName};
    for (const QtOption& option : line.qtOptions) {
        arguments.push_back(runtimeArgument(option.option));
        if (option.value)
            arguments.push_back(runtimeArgument(*option.value));
    }
    return arguments;
}

int showWindows(const char* programName, const CommandLine& line) {
    if (!displayMayOpen(line.qtOptions, QProcessEnvironment::systemEnvironment())) {
        StandardStream err(StandardStream::Channel::Error);
        err.stream() << kNoDisplayMessage << std::endl;
        return static_cast<int>(ExitStatus::Failure);
    }
    std::vector<std::string> arguments = qtArguments(programName, line);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    return runWindows(argc, argv.data(), line);
}

BatchOutput outputOf(const CommandLine& line) {
    return line.json ? BatchOutput::Json : BatchOutput::Text;
}

// The modes that only write text. A failed write to standard output fails the run, after it has
// finished its files.
ExitStatus writeText(int argc, char* argv[], const CommandLine& line) {
    useParentConsole();
    StandardStream out(StandardStream::Channel::Output);
    StandardStream err(StandardStream::Channel::Error);
    ExitStatus status = ExitStatus::Success;
    switch (line.action) {
    case CommandLine::Action::Batch: {
        const QCoreApplication application(argc, argv);
        removeStaleTemporaryFiles({line.moves, line.picture});
        status = runBatch({line.map, line.moves, line.picture}, out.stream(), err.stream(),
                          outputOf(line));
        break;
    }
    case CommandLine::Action::ManyMaps: {
        const QCoreApplication application(argc, argv);
        const ManyMaps job{line.maps, line.outDir, line.pictures, line.jobs, outputOf(line)};
        if (const std::string conflict = manyMapsConflict(job); !conflict.empty()) {
            err.stream() << "trasa: " << conflict << '\n' << kTryHelp << std::endl;
            return ExitStatus::Usage;
        }
        if (const std::string overwrite = manyMapsOverwrite(job); !overwrite.empty()) {
            err.stream() << "trasa: " << errorText(overwrite) << std::endl;
            return ExitStatus::Failure;
        }
        status = runManyMaps(job, out.stream(), err.stream(), standardErrorIsTerminal());
        break;
    }
    case CommandLine::Action::Help:
        out.stream() << usageText().toStdString();
        break;
    case CommandLine::Action::Version:
        out.stream() << versionText().toStdString();
        break;
    default:
        err.stream() << "trasa: " << line.error.toStdString() << '\n' << kTryHelp << std::endl;
        return ExitStatus::Usage;
    }
    if (const std::string failure = out.failure(); !failure.empty()) {
        err.stream() << "trasa: " << failure << std::endl;
        return ExitStatus::Failure;
    }
    return status;
}

// The command line is read before any application object exists: the batch mode must not need a
// display.
int run(int argc, char* argv[]) {
#ifdef SIGPIPE
    // A reader that went away is a failed write, reported at the end, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    removeTemporaryFilesOnSignals();
    const CommandLine line = parseCommandLine(systemArguments(argc, argv));
    if (line.action == CommandLine::Action::Windows)
        return showWindows(argv[0], line);
    return static_cast<int>(writeText(argc, argv, line));
}

} // namespace

} // namespace trasa

int main(int argc, char* argv[]) {
    try {
        return trasa::run(argc, argv);
    } catch (const std::bad_alloc& error) {
        // The runs report their own; this is the command line's or Qt's start.
        trasa::StandardStream err(trasa::StandardStream::Channel::Error);
        err.stream() << "trasa: " << trasa::errorText(error) << std::endl;
        return static_cast<int>(trasa::ExitStatus::Failure);
    }
}
