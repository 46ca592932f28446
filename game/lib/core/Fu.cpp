/*
 * Measures and moves positions on the x-z plane, waits on animator states and shortens amounts to
 * text. Plain distance is the root of the squared one, and money text wraps the number text. The
 * last GetXZ result is the only state shared between calls.
 */
#include "game/lib/core/Fu.h"

#include <cmath>

#include "game/lib/core/NumberText.h"

namespace Bramble {

engine::Vector2 Fu::cacheXZPos{0, 0};

engine::Vector3 Fu::FromXZ(engine::Vector2 v) {
    return {v.x, 0, v.y};
}

engine::Vector2 Fu::GetXZ(const engine::Vector3& position) {
    cacheXZPos = {position.x, position.z};
    return cacheXZPos;
}

void Fu::SetXZ(engine::Transform& t1, const engine::Transform& t2) {
    const engine::Vector3 a = t1.Position();
    const engine::Vector3 b = t2.Position();
    t1.SetPosition({b.x, a.y, b.z});
}

// The animator is held by reference across frames, so it must outlive the sequence. Each check
// compares with the first sample, and an unchanged time also ends the wait.
engine::Sequence Fu::WaitForFinishAnim(const engine::IAnimatorStateSource& animator) {
    const engine::AnimatorStateInfo start = animator.GetCurrentAnimatorStateInfo(0);
    for (;;) {
        co_await engine::NextFrame();
        const engine::AnimatorStateInfo now = animator.GetCurrentAnimatorStateInfo(0);
        if (now.shortNameHash != start.shortNameHash || now.normalizedTime <= start.normalizedTime) co_return;
    }
}

float Fu::XZMagnitude(const engine::Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float Fu::XZSqr(const engine::Vector3& a, const engine::Vector3& b) {
    return Pow2(a.x - b.x) + Pow2(a.z - b.z);
}

float Fu::XZDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::sqrt(XZSqr(a, b));
}

float Fu::LootAtRotY(const engine::Vector3& pos, const engine::Vector3& target) {
    // atan2 measures from +x towards +z; negating it and adding 90 measures from +z instead. A
    // target along +x gives 0, then 90.
    return std::atan2(target.z - pos.z, target.x - pos.x) * -57.29578f + 90.0f;
}

engine::Vector3 Fu::MoveTowards(const engine::Vector3& position, const engine::Vector3& target,
                                float maxDistanceDelta) {
    const engine::Vector3 d = target - position;
    const float distance = d.Magnitude();
    // A zero distance also covers a vector too short to square: no division by zero below.
    if (distance == 0 || (maxDistanceDelta >= 0 && distance <= maxDistanceDelta)) return target;
    return position + d / distance * maxDistanceDelta;
}

std::string Fu::NumberToKMB(int64_t num) {
    if (num == 0) return "0";
    // The magnitude in 64 unsigned bits: the most negative number has no positive int64.
    const bool negative = num < 0;
    // Unsigned subtraction wraps, so -2500 becomes 2500 and the lowest int64 becomes 2^63 without
    // signed overflow.
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    const float x = static_cast<float>(a);

    std::string text;
    // The suffix follows the exact integer, before rounding: 999,999 stays in the K branch and
    // reads "1000K".
    if (a > 999'999'999'999u) {
        text = NumberText::Format(x / 1e12f) + "T";
    } else if (a > 999'999'999u) {
        text = NumberText::Format(x / 1e9f) + "B";
    } else if (a > 999'999u) {
        text = NumberText::Format(x / 1e6f) + "M";
    } else if (a > 999u) {
        text = NumberText::Format(x / 1e3f) + "K";
    } else {
        text = std::to_string(a);
    }
    return negative ? "-" + text : text;
}

std::string Fu::ToMoneyText(int64_t num) {
    // A minus sign lands after the dollar sign: -2500 gives "$-2.5K".
    return "$" + NumberToKMB(num);
}

}  // namespace Bramble
