#include "os_file_pending.h"

#include "io_error.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace trasa {

namespace {

// More than the workers of the many-maps mode, each of which writes one file at a time.
constexpr std::size_t kSlots = 128;
constexpr std::size_t kNameLength = 4096;
// How long the handler waits for a file being made in another thread: 100 pauses.
constexpr int kPauses = 100;

// A slot goes Free -> Naming -> Making -> Open -> Free. The name is written only while Naming,
// and only until a signal has started the ending; the handler reads it in Making and Open.
enum State : int { Free, Naming, Making, Open };

struct Slot {
    std::atomic<int> state{Free};
    std::atomic<int> handle{-1};
    std::array<PendingName, kNameLength> name{};
};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct Table {
    std::array<Slot, kSlots> slots;
    std::atomic<bool> ending{false};
};

// Made before the program starts, with nothing to run: the handler may read it at any time.
constinit Table pendingFiles;

Table& table() {
    return pendingFiles;
}

[[noreturn]] void refuseWhileEnding() {
    throw EInOutError(IoError::GeneralFailure);
}

} // namespace

PendingFile::PendingFile(const std::filesystem::path& path) {
    Table& pending = table();
    const auto& name = path.native();
    if (name.size() >= kNameLength)
        return;
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = pending.slots[i];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Naming))
            continue;
        // The handler reads no name in this state; once it has begun, the name stays untouched.
        if (pending.ending.load()) {
            slot.state.store(Free);
            refuseWhileEnding();
        }
        name.copy(slot.name.data(), name.size());
        slot.name[name.size()] = 0;
        slot.handle.store(-1);
        slot.state.store(Making);
        // Either the handler sees the slot Making, or this sees the ending and makes no file.
        if (pending.ending.load()) {
            slot.state.store(Free);
            refuseWhileEnding();
        }
        slot_ = static_cast<int>(i);
        return;
    }
}

PendingFile::PendingFile(PendingFile&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

void PendingFile::opened(int fd) noexcept {
    if (slot_ < 0)
        return;
    if (fd < 0) {
        release();
        return;
    }
    Slot& slot = table().slots[static_cast<std::size_t>(slot_)];
    slot.handle.store(fd);
    slot.state.store(Open);
}

void PendingFile::release() noexcept {
    if (slot_ < 0)
        return;
    table().slots[static_cast<std::size_t>(std::exchange(slot_, -1))].state.store(Free);
}

void removePendingFiles(void (*remove)(const PendingName* path, int fd), void (*pause)()) {
    Table& pending = table();
    pending.ending.store(true);
    for (Slot& slot : pending.slots) {
        int state = slot.state.load();
        for (int i = 0; i < kPauses && state == Making; ++i) {
            pause();
            state = slot.state.load();
        }
        // Still Making after the pauses: the making was interrupted in this very thread.
        if (state == Making || state == Open)
            remove(slot.name.data(), slot.handle.load());
    }
}

} // namespace trasa
