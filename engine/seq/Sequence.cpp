#include "engine/seq/Sequence.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/seq/SequenceBlocks.h"
#include "engine/seq/SequenceScheduler.h"

namespace engine {

namespace detail {
namespace {

constexpr std::size_t POOL_STEP = 64;
constexpr std::size_t POOL_CLASSES = 16;  // blocks of 64, 128, ... 1024 bytes

struct FreeBlock {
    FreeBlock* next;
};

// Plain pointers, so the lists need no destructor: a record freed while the program exits
// still finds its list.
thread_local FreeBlock* freeBlocks[POOL_CLASSES] = {};
// One bit a class: its list was empty when a block was asked for, since the last refill.
thread_local unsigned dryClasses = 0;
static_assert(POOL_CLASSES <= 32);

std::size_t SizeClass(std::size_t size) {
    return (std::max<std::size_t>(size, 1) + POOL_STEP - 1) / POOL_STEP - 1;
}

}  // namespace

void* SequenceAllocate(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c >= POOL_CLASSES) return ::operator new(size);
    if (FreeBlock* block = freeBlocks[c]) {
        freeBlocks[c] = block->next;
        return block;
    }
    dryClasses |= 1u << c;
    return ::operator new((c + 1) * POOL_STEP);
}

void SequenceFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = SizeClass(size);
    if (c >= POOL_CLASSES) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeBlocks[c];
    freeBlocks[c] = free;
}

namespace {
std::size_t FreeCount(std::size_t c) {
    std::size_t n = 0;
    for (FreeBlock* b = freeBlocks[c]; b; b = b->next) ++n;
    return n;
}

// New blocks go to the end of the list: the ones freed last, still warm in the cache, are
// handed out first.
void TopUp(std::size_t c, std::size_t perClass) {
    std::size_t n = 0;
    FreeBlock** end = &freeBlocks[c];
    for (; *end; end = &(*end)->next) ++n;
    for (; n < perClass; ++n) {
        auto* block = static_cast<FreeBlock*>(::operator new((c + 1) * POOL_STEP));
        block->next = nullptr;
        *end = block;
        end = &block->next;
    }
}
}  // namespace

void ReserveSequenceBlocks(std::size_t perClass) {
    for (std::size_t c = 0; c < POOL_CLASSES; ++c) TopUp(c, perClass);
    dryClasses = 0;
}

void RefillDrySequenceBlocks(std::size_t perClass) {
    if (!dryClasses) return;
    const unsigned dry = dryClasses;
    dryClasses = 0;
    for (std::size_t c = 0; c < POOL_CLASSES; ++c) {
        if (dry & (1u << c)) TopUp(c, perClass);
    }
}

std::size_t FreeSequenceBlocks(std::size_t size) {
    const std::size_t c = SizeClass(size);
    return c < POOL_CLASSES ? FreeCount(c) : 0;
}

}  // namespace detail

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = handle_;
    return handle_;  // start the child right away
}

void Sequence::await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;  // back to the parent
    }
    if (p.state) p.state->wait = WaitKind::None;
    return std::noop_coroutine();
}

bool SequenceHandle::IsRunning() const {
    return state_ && state_->status == SequenceStatus::Running;
}

SequenceStatus SequenceHandle::Status() const {
    return state_ ? state_->status : SequenceStatus::Finished;
}

namespace {
// Waits compare against a clock that has accumulated float frame times; a microsecond of slack
// keeps "wait 1 s at 60 frames a second" from slipping to the 61st frame.
constexpr double TIME_SLACK = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    const double now = realtime ? Time::UnscaledTimeAsDouble() : Time::TimeAsDouble();
    SequenceScheduler::Suspend(h.promise().state, h, realtime ? WaitKind::RealSeconds : WaitKind::Seconds,
                               now + seconds - TIME_SLACK);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    SequenceScheduler::Suspend(h.promise().state, h, WaitKind::NextFrame, 0);
}

void NextFixedStep::await_suspend(Sequence::Handle h) const {
    SequenceScheduler::Suspend(h.promise().state, h, WaitKind::NextFixedStep, 0);
}

void EndOfFrame::await_suspend(Sequence::Handle h) const {
    SequenceScheduler::Suspend(h.promise().state, h, WaitKind::EndOfFrame, 0);
}

// The condition has been asked (await_ready) and is not needed here again: the scheduler takes it.
void WaitUntil::await_suspend(Sequence::Handle h) const {
    SequenceScheduler::Suspend(h.promise().state, h, WaitKind::Until, 0, std::move(condition));
}

void WaitWhile::await_suspend(Sequence::Handle h) const {
    SequenceScheduler::Suspend(h.promise().state, h, WaitKind::Until, 0, std::move(condition), true);
}

WaitUntil WaitForSequence(SequenceHandle handle) {
    auto ended = [handle] { return !handle.IsRunning(); };
    return WaitUntil(ended);
}

}  // namespace engine
