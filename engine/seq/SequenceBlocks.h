#pragma once
// Warming the recycled blocks (see detail::SequenceAllocate in Sequence.h) while a scene loads,
// and again after a frame that used a list up: the sequences, waits and tweens of each size in
// play then find blocks waiting instead of asking the heap.
#include <cstddef>

namespace engine::detail {

// Blocks a list is topped up to: when a scene loads, and after a frame in which it ran dry
// (about 140 KB across the sixteen sizes).
constexpr std::size_t SEQUENCE_BLOCKS_PER_CLASS = 16;

// Tops every size class's free list up to `perClass` blocks (of the calling thread).
void ReserveSequenceBlocks(std::size_t perClass);
// Tops up to `perClass` only the lists that ran dry (a request went to the heap) since the last
// call, on the calling thread. Called at the end of each frame: a burst that empties a list (a
// runner made, a scene's first Starts) leaves the frames after it blocks to take.
void RefillDrySequenceBlocks(std::size_t perClass);
// Blocks waiting on a size class's free list, for `size` bytes (tests).
std::size_t FreeSequenceBlocks(std::size_t size);

}  // namespace engine::detail
