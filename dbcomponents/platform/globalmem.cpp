/*
 * Allocates heap blocks with a header in front that keeps the size and lock count with the handle.
 * The other calls check the header's marker before using the rest. Locking only counts: the bytes
 * never move, and globalFree ignores the count.
 */
#include "plat/globalmem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {
namespace {

// A handle points at this header; the bytes follow it. The marker lets a stray or already freed
// handle be refused instead of corrupting the heap.
struct Block {
    uint64_t marker;
    size_t size;
    unsigned lockCount;
    unsigned flags;
};
constexpr uint64_t kLiveMarker = 0x4b4c424d454d4c47ull;  // "GLMEMBLK"
constexpr uint64_t kDeadMarker = 0;
// Rounded up so the bytes after the header suit any standard type: 24 bytes with 16-byte alignment
// become 32.
constexpr size_t kHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) /
                           alignof(std::max_align_t) * alignof(std::max_align_t);

Block* live(GlobalHandle handle) {
    auto* block = static_cast<Block*>(handle);
    if (!block || block->marker != kLiveMarker) return nullptr;
    return block;
}

}  // namespace

GlobalHandle globalAlloc(unsigned flags, size_t size) {
    // Keeps kHeader + size from wrapping round to a small allocation.
    if (size > SIZE_MAX - kHeader) return nullptr;
    void* raw = (flags & kGlobalZeroInit) ? std::calloc(1, kHeader + size) : std::malloc(kHeader + size);
    if (!raw) return nullptr;
    auto* block = static_cast<Block*>(raw);
    block->marker = kLiveMarker;
    block->size = size;
    block->lockCount = 0;
    block->flags = flags;
    return block;
}

void* globalLock(GlobalHandle handle) {
    Block* block = live(handle);
    if (!block) return nullptr;
    ++block->lockCount;
    return reinterpret_cast<unsigned char*>(block) + kHeader;
}

bool globalUnlock(GlobalHandle handle) {
    Block* block = live(handle);
    // The zero test stops the unsigned count from wrapping; after two locks the first unlock gives
    // true, the second false.
    if (!block || block->lockCount == 0) return false;
    return --block->lockCount > 0;
}

size_t globalSize(GlobalHandle handle) {
    Block* block = live(handle);
    return block ? block->size : 0;
}

GlobalHandle globalFree(GlobalHandle handle) {
    Block* block = live(handle);
    if (!block) return handle;
    block->marker = kDeadMarker;
    std::free(block);
    return nullptr;
}

}  // namespace plat
