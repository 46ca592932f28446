#pragma once
// The root motion a clip carries: how far and how much the animated object travels and turns
// as the clip plays, in its own axes (metres, degrees). Either a constant rate, per second of
// clip time or per cycle, or keys over one cycle (time 0..1, position and rotation reached).
// A looping clip adds a whole cycle's travel each time round; a clip that does not loop stops
// moving at its end.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct MotionKey {
    float time = 0;    // 0..1 through the cycle
    Vector3 position;  // metres from where the cycle began
    Vector3 rotation;  // Euler degrees turned since the cycle began
};

class MotionCurve {
public:
    struct Delta {
        Vector3 position;
        Vector3 rotation;
    };

    MotionCurve() = default;
    static MotionCurve PerSecond(const Vector3& position, const Vector3& rotation);
    static MotionCurve PerCycle(const Vector3& position, const Vector3& rotation);
    // Keys in rising time order, times within 0..1 (the loader checks).
    static MotionCurve FromKeys(std::vector<MotionKey> keys);

    bool empty() const { return kind_ == Kind::None; }

    // The motion between two normalised times of a state `length` seconds long.
    Delta Between(float fromNormalized, float toNormalized, float length, bool loop) const;

private:
    enum class Kind { None, PerSecond, PerCycle, Keys };
    Delta Travelled(float normalized, float length, bool loop) const;
    Delta Sample(float t) const;

    Kind kind_ = Kind::None;
    Delta rate_;
    std::vector<MotionKey> keys_;
};

}  // namespace engine
