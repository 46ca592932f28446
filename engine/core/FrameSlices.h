#pragma once
// Where a frame's time goes: Runtime::Frame can time its parts (off by default; a benchmark's
// look at what a slow frame did). While on it reads the clock about 20 times a frame.
#include <array>
#include <cstddef>

namespace engine {

// The parts of a frame in their order; the fixed steps' three parts are summed over the
// frame's steps.
enum class FrameSlice {
    Input,
    Starts,       // both Start passes
    PhysicsStep,  // the PhysicsStep systems
    FixedUpdate,
    FixedSequences,  // sequences waiting in steps
    Update,
    FrameSequences,  // sequences waiting for a frame or a time
    Tweens,
    Animators,
    LateUpdate,
    Render,
    EndSequences,  // end-of-frame sequences
    Destroy,       // destruction of marked objects
    EndActions,    // end-of-frame actions (scene loads)
    COUNT
};

struct FrameSliceTimes {
    std::array<double, static_cast<size_t>(FrameSlice::COUNT)> ms{};  // milliseconds per slice
    int fixedSteps = 0;
    double& operator[](FrameSlice s) { return ms[static_cast<size_t>(s)]; }
    double operator[](FrameSlice s) const { return ms[static_cast<size_t>(s)]; }
};

const char* FrameSliceName(FrameSlice slice);
// `now` gives milliseconds on any clock (a thread's CPU time leaves out the time the thread
// waited for a core); null uses the steady clock.
void SetFrameSliceTiming(bool on, double (*now)() = nullptr);
bool FrameSliceTiming();
// The last frame's parts while timing is on (zeros before the first timed frame).
const FrameSliceTimes& LastFrameSlices();

}  // namespace engine
