/*
 * Works out root motion as the difference of two running totals. Between asks Travelled how far
 * the clip has moved from time 0 to each end of the interval, and Travelled scales a constant rate
 * or, for keys, adds whole cycles to a Sample of the current one. No playback position is stored,
 * so the caller supplies both times.
 */
#include "engine/anim/MotionCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

MotionCurve MotionCurve::PerSecond(const Vector3& position, const Vector3& rotation) {
    MotionCurve c;
    c.kind_ = Kind::PerSecond;
    c.rate_ = {position, rotation};
    return c;
}

MotionCurve MotionCurve::PerCycle(const Vector3& position, const Vector3& rotation) {
    MotionCurve c;
    c.kind_ = Kind::PerCycle;
    c.rate_ = {position, rotation};
    return c;
}

MotionCurve MotionCurve::FromKeys(std::vector<MotionKey> keys) {
    MotionCurve c;
    // An empty list stays Kind::None, so Sample can count on a first and last key.
    if (keys.empty()) return c;
    c.kind_ = Kind::Keys;
    c.keys_ = std::move(keys);
    return c;
}

MotionCurve::Delta MotionCurve::Between(float fromNormalized, float toNormalized, float length,
                                        bool loop) const {
    if (kind_ == Kind::None) return {};
    const Delta a = Travelled(fromNormalized, length, loop);
    const Delta b = Travelled(toNormalized, length, loop);
    return {b.position - a.position, b.rotation - a.rotation};
}

MotionCurve::Delta MotionCurve::Travelled(float n, float length, bool loop) const {
    // Without looping, going from 0.9 to 1.2 yields only the last tenth of the cycle.
    if (!loop) n = Mathf::Clamp01(n);
    switch (kind_) {
        case Kind::None:
            return {};
        case Kind::PerSecond:
            return {rate_.position * (n * length), rate_.rotation * (n * length)};
        case Kind::PerCycle:
            return {rate_.position * n, rate_.rotation * n};
        case Kind::Keys: {
            if (!loop) return Sample(n);
            // Looping time 2.25 gives two whole cycles plus Sample(0.25). Flooring keeps the
            // remainder within the cycle for negative times too: -0.25 becomes -1 cycle plus
            // Sample(0.75).
            const float cycles = std::floor(n);
            const Delta whole = Sample(1);
            const Delta part = Sample(n - cycles);
            return {whole.position * cycles + part.position, whole.rotation * cycles + part.rotation};
        }
    }
    return {};
}

MotionCurve::Delta MotionCurve::Sample(float t) const {
    // Measured from the first key, so a cycle always starts from no motion.
    const MotionKey& first = keys_.front();
    const MotionKey& last = keys_.back();
    auto from = [&](const MotionKey& k) {
        return Delta{k.position - first.position, k.rotation - first.rotation};
    };
    // These two exits also guarantee that the search below finds a key with another before it.
    if (t <= first.time) return {};
    if (t >= last.time) return from(last);
    // Finds the first key strictly after t: with keys at 0, 0.5 and 1, t = 0.75 blends the last
    // two with f = 0.5.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const MotionKey& k) { return v < k.time; });
    const MotionKey& b = *next;
    const MotionKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 1.0f;
    const Delta da = from(a), db = from(b);
    return {Vector3::LerpUnclamped(da.position, db.position, f),
            Vector3::LerpUnclamped(da.rotation, db.rotation, f)};
}

}  // namespace engine
