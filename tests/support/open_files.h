#pragma once

namespace trasa::test {

// The number of file descriptors the process holds, or -1 where /proc/self/fd does not exist.
int openFileCount();

} // namespace trasa::test
