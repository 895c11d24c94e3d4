#pragma once

#include <string>

namespace trasa {

// Whether the program's standard error is shown on a terminal, where a line may be redrawn.
bool standardErrorIsTerminal();

// A program of the GUI subsystem has no console of its own: the modes that only write text use
// the console of the program that started it, when there is one. Output redirected to a file or
// a pipe stays where it goes. Elsewhere the streams are already the terminal's.
void useParentConsole();

enum class StandardChannel { Output, Error };

// Whether the standard output or error was closed when the program started. A closed one is taken
// by a placeholder that refuses every write, so that no file opened later gets its number and the
// program's text.
bool holdIfClosed(StandardChannel channel);

// Writes all of `text` to the channel, on a console as text in its own encoding; the system's
// reason when that fails, else nothing.
std::string writeStandard(StandardChannel channel, const std::string& text);

} // namespace trasa
