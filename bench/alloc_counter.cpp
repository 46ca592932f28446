/*
 * Replaces the global operator new and delete so that each allocation raises a per-thread and a
 * program-wide count before it goes to malloc or posix_memalign. Frees are not counted, so the
 * counts only rise and a caller measures a stretch of code by the difference of two readings.
 * Between BeginTrace and EndTrace on one thread, Record also stores call stacks in a fixed table.
 * That table is shared without a lock, so one thread at a time may trace.
 */
#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

thread_local uint64_t threadCount = 0;
// Relaxed order is enough: the total must lose no increment, but no other data is published
// through it.
std::atomic<uint64_t> totalCount{0};

// Call sites of the allocations of the current frame, kept only while tracing (and in fixed
// storage, so keeping them allocates nothing).
constexpr int TRACE_DEPTH = 24;
constexpr int TRACE_SLOTS = 256;
struct TraceSlot {
    void* frames[TRACE_DEPTH];
    int depth;
    std::size_t size;
};
TraceSlot traces[TRACE_SLOTS];
int traceCount = 0;
thread_local bool tracing = false;  // only the thread that asked
// Set while backtrace runs, so an allocation made inside it is counted but does not enter Record's
// body again.
thread_local bool inTrace = false;

void Record(std::size_t size) {
    // A full table drops further stacks but not counts: 300 allocations in one trace raise the
    // counters by 300 and keep the first 256 stacks.
    if (!tracing || inTrace || traceCount >= TRACE_SLOTS) return;
    inTrace = true;
    TraceSlot& slot = traces[traceCount++];
    slot.size = size;
    slot.depth = backtrace(slot.frames, TRACE_DEPTH);
    inTrace = false;
}

void* Allocate(std::size_t size) {
    ++threadCount;
    totalCount.fetch_add(1, std::memory_order_relaxed);
    Record(size);
    // malloc(0) may return null; operator new must return a unique pointer.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++threadCount;
    totalCount.fetch_add(1, std::memory_order_relaxed);
    Record(size);
    std::size_t a = static_cast<std::size_t>(align);
    // posix_memalign rejects alignments below the pointer size, so a request for 4 becomes 8 where
    // pointers have 8 bytes.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) return nullptr;
    return p;
}

// Turns a null result into the exception the throwing forms of new must raise; the nothrow forms
// skip this and hand the null to their caller.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {

uint64_t ThreadAllocations() {
    return threadCount;
}

uint64_t TotalAllocations() {
    return totalCount.load(std::memory_order_relaxed);
}

bool TraceRequested() {
    // Only the variable's presence counts, so setting it to 0 also turns tracing on.
    return std::getenv("HOPSCAPE_ALLOC_TRACE") != nullptr;
}

void BeginTrace() {
    if (!TraceRequested()) return;
    if (!tracing) {
        // The first backtrace loads the unwinder, which allocates: do it before counting.
        void* warm[4];
        backtrace(warm, 4);
    }
    // Starting again without EndTrace discards the stacks gathered so far.
    traceCount = 0;
    tracing = true;
}

void EndTrace(bool keep, uint64_t frame) {
    if (!tracing) return;
    // Cleared before printing, so allocations made while reporting are not added to the table
    // being read.
    tracing = false;
    if (!keep) return;
    for (int i = 0; i < traceCount; ++i) {
        std::fprintf(stderr, "alloc-trace frame %llu size %zu\n", static_cast<unsigned long long>(frame),
                     traces[i].size);
        // backtrace_symbols_fd writes straight to the descriptor, past stdio's buffer; flushing
        // first keeps each heading above its own stack.
        std::fflush(stderr);
        // Skips Record and Allocate themselves.
        backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
    }
}

}  // namespace bench

// The replaceable global allocation functions. Every delete form frees with free(), which
// takes the pointers of malloc and posix_memalign alike.
void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
