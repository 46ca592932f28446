#pragma once
// Timed sequences: C++20 coroutines hosted by a component.
//
//   Sequence Blink() {
//       co_await WaitSeconds(0.5f);               // scaled game time
//       co_await WaitSeconds(0.5f, true);         // real time
//       co_await NextFrame();
//       co_await NextFixedStep();                  // from here on, in the simulation's steps
//       co_await WaitUntil([&] { return ready; });
//       co_await Child();                          // runs Child to its end first
//   }
//   handle = StartSequence(Blink());              // on a Component
//
// A sequence ends when it returns, when it is stopped, or when its host component is destroyed
// or its object deactivated. A stopped sequence never resumes: nothing after its pending
// co_await runs, and its locals are destroyed at once.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct SequenceState;

namespace detail {
// Blocks for coroutine frames and sequence records, recycled by size class (64-byte steps up
// to 1 KiB) through per-thread free lists, so starting a sequence in play reuses the memory of
// one that ended. Larger blocks come from the heap. The lists only grow, up to the most blocks
// of each size alive at once.
void* SequenceAllocate(std::size_t size);
void SequenceFree(void* block, std::size_t size) noexcept;

// A callable kept in one of those blocks, like a std::function that never uses the heap for
// what it captures (a wait's condition, a tween's getter and setter): once the blocks are warm,
// making one in play costs no allocation.
template <class Signature>
class RecycledFunction;

template <class R, class... Args>
class RecycledFunction<R(Args...)> {
public:
    RecycledFunction() = default;
    RecycledFunction(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, RecycledFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    RecycledFunction(F&& f) {
        // An empty std::function or a null pointer stays empty, as std::function would have it.
        using Given = std::remove_cvref_t<F>;
        if constexpr (std::is_same_v<Given, std::function<R(Args...)>> || std::is_pointer_v<Given> ||
                      std::is_member_pointer_v<Given>) {
            if (!f) return;
        }
        body_ = Make<D>(std::forward<F>(f));
    }
    RecycledFunction(const RecycledFunction& other) : body_(other.body_ ? other.body_->Clone() : nullptr) {}
    RecycledFunction(RecycledFunction&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
    RecycledFunction& operator=(RecycledFunction other) noexcept {
        std::swap(body_, other.body_);
        return *this;
    }
    RecycledFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~RecycledFunction() { reset(); }

    void reset() noexcept {
        if (body_) body_->Destroy();
        body_ = nullptr;
    }
    explicit operator bool() const { return body_ != nullptr; }
    R operator()(Args... args) const {
        if (!body_) throw std::bad_function_call();
        return body_->Call(std::forward<Args>(args)...);
    }

private:
    struct Body {
        virtual R Call(Args... args) = 0;
        virtual Body* Clone() const = 0;
        virtual void Destroy() noexcept = 0;

    protected:
        ~Body() = default;
    };
    template <class F>
    struct Model final : Body {
        template <class G>
        explicit Model(G&& g) : f(std::forward<G>(g)) {}
        R Call(Args... args) override { return static_cast<R>(std::invoke(f, std::forward<Args>(args)...)); }
        Body* Clone() const override { return Make<F>(f); }
        void Destroy() noexcept override {
            this->~Model();
            SequenceFree(this, sizeof(Model));
        }
        F f;
    };
    template <class F, class G>
    static Body* Make(G&& g) {
        void* block = SequenceAllocate(sizeof(Model<F>));
        try {
            return new (block) Model<F>(std::forward<G>(g));
        } catch (...) {
            SequenceFree(block, sizeof(Model<F>));
            throw;
        }
    }
    Body* body_ = nullptr;
};

// An allocator over those blocks (for the records shared with handles).
template <class T>
struct SequenceAllocator {
    using value_type = T;
    SequenceAllocator() = default;
    template <class U>
    SequenceAllocator(const SequenceAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SequenceAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SequenceFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SequenceAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace detail

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceState* state = nullptr;        // the running root this coroutine belongs to
        std::coroutine_handle<> continuation;  // the parent awaiting this one, if nested
        std::exception_ptr exception;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // The coroutine's frame comes from the recycled blocks.
        static void* operator new(std::size_t size) { return detail::SequenceAllocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::SequenceFree(frame, size);
        }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence from another one runs it to its end before the parent goes on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    friend class SequenceScheduler;
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// How a sequence ended, as seen through its handle.
enum class SequenceStatus { Running, Finished, Stopped, Failed };

// A view of a started sequence: whether it still runs and how it ended. Holding a handle keeps
// only this small record alive, never the coroutine. Empty when nothing was started.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    // An empty handle reads as Finished.
    SequenceStatus Status() const;
    bool empty() const { return !state_; }
    void reset() { state_.reset(); }

private:
    friend class SequenceScheduler;
    std::shared_ptr<SequenceState> state_;
};

// --- what a sequence can wait for ---

struct WaitSeconds {
    explicit WaitSeconds(float seconds, bool realtime = false) : seconds(seconds), realtime(realtime) {}
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update; waited for inside a fixed step, after the next
// step's FixedUpdate.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's FixedUpdate, whatever the sequence waited in before:
// from then on its waits follow the simulation's clock.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// The compiler we build with (GCC 12) destroys a lambda written inside a co_await expression
// twice. A lambda that captures only references or plain values survives that; one that
// captures by value anything with a destructor (a Ref, a handle, a string) must be named
// first:
//
//     auto stillMoving = [platform] { return platform && platform->IsMoving(); };
//     co_await WaitWhile(stillMoving);
//
// The two waits below refuse such a lambda at compile time when it is passed as a temporary.
template <class F>
constexpr bool SafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

// A wait's condition, kept in a recycled block (see RecycledFunction).
using SequenceCondition = detail::RecycledFunction<bool()>;

// Goes on as soon as the condition holds (at once when it already does); tested once a frame.
struct WaitUntil {
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitUntil(F&& condition) : condition(std::forward<F>(condition)) {
        static_assert(SafeInCoAwait<F>, "name a lambda that captures by value before co_await (see above)");
    }
    // Handed to the scheduler when the sequence suspends on it.
    mutable SequenceCondition condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitWhile(F&& condition) : condition(std::forward<F>(condition)) {
        static_assert(SafeInCoAwait<F>, "name a lambda that captures by value before co_await (see above)");
    }
    mutable SequenceCondition condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for another started sequence to end (however it ends).
WaitUntil WaitForSequence(SequenceHandle handle);

}  // namespace engine
