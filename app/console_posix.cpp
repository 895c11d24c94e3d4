#include "console.h"

#include <unistd.h>

namespace trasa {

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

void useParentConsole() {}

} // namespace trasa
