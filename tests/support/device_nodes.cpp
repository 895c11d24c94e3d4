/*
 * Makes character devices and a terminal file system through Linux system calls, turning a refused
 * call or another platform into an empty path that the caller has to check.
 */
#include "device_nodes.h"

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace trasa::test {

std::filesystem::path makeDevice(const std::filesystem::path& folder, const char* name,
                                 Device device) {
#ifdef __linux__
    // Minor numbers of Linux's memory devices, major 1: 3 is null, 5 zero, 7 full.
    const unsigned minor = device == Device::Null ? 3 : device == Device::Zero ? 5 : 7;
    const std::filesystem::path node = folder / name;
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return node;
#else
    (void)folder;
    (void)name;
    (void)device;
#endif
    return {};
}

std::filesystem::path makeTerminalMultiplexer(const std::filesystem::path& folder) {
#ifdef __linux__
    // The order matters: without the private remount in the new namespace first, the devpts mount
    // could spread back to the system's.
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("devpts", folder.c_str(), "devpts", 0, "newinstance,ptmxmode=0666") == 0)
        return folder / "ptmx";
#else
    (void)folder;
#endif
    return {};
}

} // namespace trasa::test
