#pragma once
// The game's ground-plane maths (positions on the x-z plane, yaw towards a target) and the
// money and count texts ("1.5K", "$2.5B").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/lib/core/EnumValues.h"

namespace Bramble {

class Fu {
public:
    Fu() = delete;

    // The last result of GetXZ, for callers that read it without keeping their own copy.
    static engine::Vector2 cacheXZPos;

    // (v.x, 0, v.y).
    static engine::Vector3 FromXZ(engine::Vector2 v);
    // (x, z) of the position; also stored in cacheXZPos.
    static engine::Vector2 GetXZ(const engine::Vector3& position);

    static engine::Vector2 GetXZ(const engine::Transform& transform) { return GetXZ(transform.Position()); }
    // Copies x and z of t2's position to t1, keeping t1's height.
    static void SetXZ(engine::Transform& t1, const engine::Transform& t2);

    static float Pow2(float x) { return x * x; }
    static float XZMagnitude(const engine::Vector3& v);
    // Squared and plain distance on the ground plane, ignoring height.
    static float XZSqr(const engine::Vector3& a, const engine::Vector3& b);
    static float XZDistance(const engine::Vector3& a, const engine::Vector3& b);
    static float XZSqr(const engine::Transform& a, const engine::Transform& b) {
        return XZSqr(a.Position(), b.Position());
    }
    static float XZDistance(const engine::Transform& a, const engine::Transform& b) {
        return XZDistance(a.Position(), b.Position());
    }

    // The yaw in degrees that faces from pos to target: 0 faces +z, 90 faces +x.
    static float LootAtRotY(const engine::Vector3& pos, const engine::Vector3& target);

    // The position moved toward target by at most maxDistanceDelta; it lands on target when that
    // is close enough. A negative delta moves away.
    static engine::Vector3 MoveTowards(const engine::Vector3& position, const engine::Vector3& target,
                                       float maxDistanceDelta);
    static void MoveTowards(engine::Transform& t, const engine::Vector3& target, float maxDistanceDelta) {
        t.SetPosition(MoveTowards(t.Position(), target, maxDistanceDelta));
    }

    // A sequence that ends when the animator leaves the state it is in now (first layer), or
    // when that state starts over (its normalised time falls back to or below where it was).
    static engine::Sequence WaitForFinishAnim(const engine::IAnimatorStateSource& animator);

    // Makes `array` hold one slot per value of TEnum: an empty array gets new default slots, one of
    // the right length is kept as it is, any other length is resized keeping the leading elements.
    template <ListedEnum TEnum, class T>
    static std::vector<T>& InitEnumArray(std::vector<T>& array) {
        constexpr std::size_t count = EnumValues<TEnum>::values.size();
        if (array.size() != count) array.resize(count);
        return array;
    }

    // 999 -> "999", 1500 -> "1.5K", 1234567 -> "1.23M", -2500 -> "-2.5K": two decimals at most,
    // worked out in single precision.
    static std::string NumberToKMB(int64_t num);
    // "$" followed by NumberToKMB.
    static std::string ToMoneyText(int64_t num);
};

}  // namespace Bramble
