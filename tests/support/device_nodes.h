#pragma once

// Character devices of a test's own, made in its temporary folder, so that no test ever writes to
// the system's device nodes.

#include <filesystem>

namespace trasa::test {

enum class Device { Null, Zero, Full };

// The node `name` in `folder`; empty where this process may not make device nodes.
std::filesystem::path makeDevice(const std::filesystem::path& folder, const char* name,
                                 Device device);

// A terminal multiplexer node (each opening makes a new terminal pair) of a terminal file system
// of our own at `folder`, seen only in a mount namespace of this process. Empty where that is not
// allowed. For a child process only: the process leaves the system's mount namespace.
std::filesystem::path makeTerminalMultiplexer(const std::filesystem::path& folder);

} // namespace trasa::test
