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

constexpr float FIXED_DELTA_TIME = 0.02f;

}  // namespace

float Time::GetTime() {
    return static_cast<float>(C().time);
}
double Time::TimeAsDouble() {
    return C().time;
}
double Time::UnscaledTimeAsDouble() {
    return C().unscaledTime;
}
float Time::DeltaTime() {
    return C().inFixed ? FIXED_DELTA_TIME * C().timeScale : C().deltaTime;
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
    return C().fixedTime + FIXED_DELTA_TIME <= C().time + 1e-7;
}

void Time::BeginFixedStep() {
    C().inFixed = true;
    C().fixedTime += FIXED_DELTA_TIME;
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
