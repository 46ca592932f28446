#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Clocks accumulate in double so long sessions keep sub-millisecond resolution.
struct Clock {
    double time = 0;
    float deltaTime = 0;
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double fixedTime = 0;
    int fixedStepCount = 0;
    float timeScale = 1;
    double realtime = 0;
    int frameCount = 0;
    int targetFrameRate = 60;
    bool inFixed = false;
};

Clock& C() {
    static Clock c;
    return c;
}

// 60 Hz: the motor's tuning was set at 60 frames a second, and one step per frame there keeps
// every figure it was tuned to.
constexpr float FIXED_DELTA_TIME = 1.0f / 60.0f;
// Float frame times summed in double drift from the sum of steps by far less than this; the
// slack keeps a frame of exactly n steps from running an extra one.
constexpr double STEP_SLACK = 1e-6;

}  // namespace

float Time::GetTime() {
    return static_cast<float>(TimeAsDouble());
}
double Time::TimeAsDouble() {
    return C().inFixed ? C().fixedTime : C().time;
}
double Time::UnscaledTimeAsDouble() {
    return C().unscaledTime;
}
float Time::DeltaTime() {
    // A step covers FIXED_DELTA_TIME of game time whatever the time scale: the scale already
    // decides how often steps come.
    return C().inFixed ? FIXED_DELTA_TIME : C().deltaTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return FIXED_DELTA_TIME;
}
float Time::FixedTime() {
    return static_cast<float>(C().fixedTime);
}
int Time::FixedStepCount() {
    return C().fixedStepCount;
}
float Time::InterpolationAlpha() {
    double ahead = C().fixedTime - C().time;
    return static_cast<float>(std::clamp(1.0 - ahead / FIXED_DELTA_TIME, 0.0, 1.0));
}
float Time::TimeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    C().timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return C().frameCount;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
int Time::TargetFrameRate() {
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}
bool Time::InFixedTimeStep() {
    return C().inFixed;
}

void Time::BeginFrame(float unscaledDelta) {
    Clock& c = C();
    c.unscaledDeltaTime = unscaledDelta;
    c.unscaledTime += unscaledDelta;
    c.realtime += unscaledDelta;
    c.deltaTime = unscaledDelta * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;
}

bool Time::FixedStepDue() {
    return C().fixedTime + STEP_SLACK < C().time;
}

void Time::BeginFixedStep() {
    C().inFixed = true;
    C().fixedTime += FIXED_DELTA_TIME;
    ++C().fixedStepCount;
}

void Time::EndFixedSteps() {
    C().inFixed = false;
}

void Time::SkipFixedLag() {
    C().fixedTime = C().time;
}

void Time::Reset() {
    int fps = C().targetFrameRate;
    C() = Clock{};
    C().targetFrameRate = fps;
}

}  // namespace engine
