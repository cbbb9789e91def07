// Movable global memory blocks, the way large values (blobs) travel between a driver and the
// engine: the holder keeps a handle, locks it to reach the bytes and frees it with
// plat::globalFree. A handle made by any module that links this layer can be freed by any other.
#pragma once

#include <cstddef>

namespace plat {

using GlobalHandle = void*;

enum GlobalFlags : unsigned {
    kGlobalFixed = 0x0000,
    kGlobalMoveable = 0x0002,
    kGlobalZeroInit = 0x0040,
    kGlobalShare = 0x2000,
};

// A new block of `size` bytes (zeroed with kGlobalZeroInit); null when it cannot be made.
GlobalHandle globalAlloc(unsigned flags, size_t size);
// The bytes of a block, counting one more lock; null for a handle that is not a live block.
void* globalLock(GlobalHandle handle);
// Counts one lock less; false when the block is no longer locked afterwards.
bool globalUnlock(GlobalHandle handle);
// The size in bytes; 0 for a handle that is not a live block.
size_t globalSize(GlobalHandle handle);
// Frees a block: null on success, the handle itself when it is not a live block.
GlobalHandle globalFree(GlobalHandle handle);

}  // namespace plat
