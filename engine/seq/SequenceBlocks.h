#pragma once
// Warming the recycled blocks (see detail::SequenceAllocate in Sequence.h) while a scene loads:
// the first sequences, waits and tweens of each size in play then find blocks waiting instead
// of asking the heap.
#include <cstddef>

namespace engine::detail {

// Tops every size class's free list up to `perClass` blocks (of the calling thread).
void ReserveSequenceBlocks(std::size_t perClass);
// Blocks waiting on a size class's free list, for `size` bytes (tests).
std::size_t FreeSequenceBlocks(std::size_t size);

}  // namespace engine::detail
