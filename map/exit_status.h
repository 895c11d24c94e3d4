#pragma once

namespace trasa {

// The program's exit statuses, as the usage text lists them.
enum class ExitStatus {
    Success = 0,        // the route reached a goal; the help, the version, the windows closed
    Failure = 1,        // a run or a write to standard output failed, or no window could open
    Usage = 2,          // the command line asks for nothing the program does
    GoalNotReached = 3, // the run wrote its files, but its route reached no goal
};

} // namespace trasa
