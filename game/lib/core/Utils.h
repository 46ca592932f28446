#pragma once
// Small static helpers shared by the whole game: random picks and shuffles, number
// abbreviations, list resizing and a few angle and byte conversions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/lib/core/EnumValues.h"

namespace engine {
class Component;
class Tween;
}  // namespace engine

namespace Bramble {

class Utils {
public:
    Utils() = delete;

    // Units for NumberToKMB, largest first.
    static constexpr std::array<std::pair<int64_t, std::string_view>, 4> abbreviations{{
        {1'000'000'000'000, "T"},
        {1'000'000'000, "B"},
        {1'000'000, "M"},
        {1'000, "K"},
    }};
    // Suffix per power of a thousand for NumberToKMBWithDot.
    static constexpr std::array<std::string_view, 10> suffixes{"",   "K",  "M",  "B",  "T",
                                                               "AA", "BB", "CC", "DD", "EE"};

    // True when the point lies outside the rectangle; points on the border are inside.
    static bool Outside(engine::Vector2 point, engine::Vector2 bottomLeft, engine::Vector2 topRight);

    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }

    // Every declared value of the enumeration, ascending.
    template <ListedEnum E>
    static constexpr const auto& GetValues() {
        return EnumValues<E>::values;
    }

    // A random integer in [0, number of values) as the enumeration: a random member for
    // enumerations numbered 0, 1, 2, ...
    template <ListedEnum E>
    static E GetRandom() {
        return static_cast<E>(engine::Random::Range(0, static_cast<int>(EnumValues<E>::values.size())));
    }

    // The element at a random index. An empty list is a caller error.
    template <class List>
    static decltype(auto) GetRandom(List& list) {
        if (std::size(list) == 0) throw engine::IndexOutOfRangeException();
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(std::size(list))))];
    }

    // In-place Fisher-Yates on the engine's generator, from the last element down; one draw per
    // element after the first, so an array of one element draws nothing.
    template <class Array>
    static void Shuffle(Array& array) {
        using std::swap;
        for (int i = static_cast<int>(std::size(array)) - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i + 1);
            swap(array[i], array[j]);
        }
    }

    // A normal draw centred on the middle of [min, max], clamped into it. Without a generator
    // a new one is seeded from the engine's generator, so a seeded run stays reproducible.
    // min > max throws ArgumentException before anything is drawn.
    static double RandomGaussian(double min, double max, double stdDev, engine::Rng* rand = nullptr);
    // The floating draw over [minInclusive, maxExclusive], floored and kept below maxExclusive.
    static int RandomGaussian(int minInclusive, int maxExclusive, double stdDev, engine::Rng* rand = nullptr);

    // floor(r^bias * n) for r uniform in [0, 1]: bias above 1 favours small results; n itself
    // comes only when r is exactly 1.
    static int RandomBiasedInt(int n, float bias);

    // Grows with copies of `element` or cuts the tail so the list holds exactly `size` items.
    template <class T>
    static void Resize(std::vector<T>& list, int size, const T& element = T()) {
        if (size < 0) throw engine::ArgumentOutOfRangeException("size", "Size must not be negative.");
        const auto target = static_cast<std::size_t>(size);
        if (target > list.size()) {
            if (target > list.capacity()) list.reserve(target);
            list.insert(list.end(), target - list.size(), element);
        } else {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(target), list.end());
        }
    }

    // Counter-clockwise rotation by `degrees`.
    static engine::Vector2 RotateVector2(engine::Vector2 v, float degrees);

    // The angle moved into [0, 360).
    static float Clamp0360(float angle);

    // 9999 -> "9999", 10000 -> "10K", 123456789 -> "123M": only numbers of at least ten units
    // are abbreviated, and the quotient is truncated.
    static std::string NumberToKMB(int64_t number);

    // 1234.5 -> "1.23K", 0.5 -> "0.5"; zero and below give "0"; the suffixes stop at "EE".
    static std::string NumberToKMBWithDot(float n);

    // The four bytes of i, most significant first.
    static std::array<uint8_t, 4> GetBytes(int32_t i);
    // Reverses `bytes` in place, then reads its first four bytes as a little-endian integer: the
    // inverse of GetBytes. Fewer than four bytes throw ArgumentException and leave them as they were.
    static int32_t GetInt(std::span<uint8_t> bytes);

    // x moved into [0, m) for m > 0 (the remainder keeps the sign of x, then m is added when it
    // is negative). An integer m of 0 throws ArgumentOutOfRangeException; a float one gives NaN.
    static int Mod(int x, int m);
    static float Mod(float x, float m);

    // --- scene helpers ---

    // Destroys the object of every direct child (at the end of the frame).
    static void DestroyAllChildren(engine::Transform& transform);
    // Depth first over children in order: the first child whose name equals `childName` (or
    // contains it, with `contain`); a child's own subtree is searched before its next sibling.
    static engine::Transform* RecursiveFindChild(const engine::Transform& parent, std::string_view childName,
                                                 bool contain = false);
    // Every match in depth-first order; below a match nothing more is searched.
    static std::vector<engine::Transform*> RecursiveFindAllChild(const engine::Transform& parent,
                                                                 std::string_view childName,
                                                                 bool contain = false);
    // Starts every sequence on the host at once; the returned sequence ends when all have ended.
    static engine::Sequence WaitAll(engine::Component& host, std::vector<engine::Sequence> sequences);
    // Ends a running tween, completing it first when asked. A null or finished tween is left alone.
    static void KillTween(engine::Tween* tween, bool complete = false);
};

}  // namespace Bramble
