#pragma once
// Counts heap allocations made through operator new, for benchmarks that must show a frame
// allocates nothing. Linking alloc_counter.cpp into a program replaces the global
// operator new and delete (all forms) with versions over malloc that count each allocation;
// nothing else changes. Counts are kept per thread, so a writer thread's buffers do not show
// up in the main thread's frames.
#include <cstdint>

namespace bench {

// Allocations made so far by the calling thread.
uint64_t ThreadAllocations();
// Allocations made so far by every thread together.
uint64_t TotalAllocations();

// With HOPSCAPE_ALLOC_TRACE set, the calling thread's allocations between BeginTrace and
// EndTrace have their call stacks kept; EndTrace(true, frame) prints them to stderr (raw
// addresses: resolve them with addr2line -f -C -e PROGRAM). Without it both do nothing.
void BeginTrace();
void EndTrace(bool keep, uint64_t frame);

}  // namespace bench
