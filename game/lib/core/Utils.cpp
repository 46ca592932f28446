/*
 * Draws bounded random numbers, shortens large numbers for display, converts angles and bytes, and
 * searches or clears transform trees. The helpers keep no state of their own, but random draws
 * without a caller's generator advance the engine's shared one, so adding or reordering draws
 * changes what a seeded run produces. The integer Gaussian builds on the floating one, and WaitAll
 * hands its started sequences to a small coroutine that waits for them.
 */
#include "game/lib/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/lib/core/NumberText.h"

namespace Bramble {
namespace {

// The powers of a thousand as single-precision constants, so each divisor is the float nearest
// to its power of ten.
constexpr std::array<float, 10> THOUSAND_POWERS{1e0f,  1e3f,  1e6f,  1e9f,  1e12f,
                                                1e15f, 1e18f, 1e21f, 1e24f, 1e27f};

}  // namespace

bool Utils::Outside(engine::Vector2 point, engine::Vector2 bottomLeft, engine::Vector2 topRight) {
    return point.y > topRight.y || point.x < bottomLeft.x || point.x > topRight.x || point.y < bottomLeft.y;
}

double Utils::RandomGaussian(double min, double max, double stdDev, engine::Rng* rand) {
    if (min > max) throw engine::ArgumentException("min must not be greater than max.", "min");
    // The shared generator advances only when the caller passes none. With a caller's generator
    // the fallback is still constructed, but nothing is drawn from it.
    engine::Rng fallback(rand == nullptr ? engine::Random::Engine().NextU64() : 0);
    engine::Rng& source = rand == nullptr ? fallback : *rand;

    const double u1 = source.NextDouble();
    const double u2 = source.NextDouble();
    // Box-Muller; 1 - u1 lies in (0, 1], so the logarithm stays finite.
    const double g = std::sqrt(-2.0 * std::log(1.0 - u1)) * std::sin(2.0 * std::numbers::pi * (1.0 - u2));
    // With min 0, max 10 and stdDev 2, g = 1.5 gives 5 + 3 = 8, while g = 3 gives 11 and is
    // clamped to 10. Values beyond the range are not redrawn, so they gather on the two bounds.
    const double value = min + (max - min) * 0.5 + g * stdDev;
    return std::clamp(value, min, max);
}

int Utils::RandomGaussian(int minInclusive, int maxExclusive, double stdDev, engine::Rng* rand) {
    const double value =
        RandomGaussian(static_cast<double>(minInclusive), static_cast<double>(maxExclusive), stdDev, rand);
    // In 64 bits: maxExclusive - 1 must not overflow for the smallest int.
    const int64_t floored = static_cast<int64_t>(std::floor(value));
    // The clamped draw can be maxExclusive itself: for 0 to 10, a value of 10.0 floors to 10 and
    // is cut to 9 here.
    return static_cast<int>(std::min<int64_t>(floored, static_cast<int64_t>(maxExclusive) - 1));
}

int Utils::RandomBiasedInt(int n, float bias) {
    const float r = engine::Random::Value();
    // With n = 10 and r = 0.5, a bias of 1 gives 5 and a bias of 2 gives floor(0.25 * 10) = 2.
    return static_cast<int>(std::floor(std::pow(r, bias) * static_cast<float>(n)));
}

engine::Vector2 Utils::RotateVector2(engine::Vector2 v, float degrees) {
    // The factor is pi / 180, because cos and sin take radians. Turning (1, 0) by 90 degrees gives
    // about (0, 1).
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Utils::Clamp0360(float angle) {
    // The inner fmod leaves a value between -360 and 360, the added turn makes it positive, and
    // the outer fmod drops that turn where it was not needed: -90 becomes 270, and 370 becomes 10.
    return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
}

std::string Utils::NumberToKMB(int64_t number) {
    // Compared in single precision, as the thresholds have always been.
    const float magnitude = std::fabs(static_cast<float>(number));
    for (const auto& [unit, suffix] : abbreviations) {
        // Units run from the largest down, so the first hit is the largest unit that fits ten
        // times: 12345678 is too small for T and B, passes for M and gives "12M". The magnitude
        // serves only for this test; dividing the signed number keeps the minus, so -12345 gives
        // "-12K".
        if (static_cast<float>(unit * 10) <= magnitude)
            return std::to_string(number / unit) + std::string(suffix);
    }
    return std::to_string(number);
}

std::string Utils::NumberToKMBWithDot(float n) {
    // Written as a negated test so that NaN also gives "0"; n <= 0 would let it through.
    if (!(n > 0)) return "0";
    // The logarithm in single precision: 999999.9 already counts as a million.
    const float exponent = std::floor(static_cast<float>(std::log10(static_cast<double>(n))));
    // Clamp before converting: an infinite exponent has no int value.
    const int e = std::clamp(static_cast<int>(std::clamp(exponent, -100.0f, 100.0f)) / 3, 0, 9);
    // 1234567 has exponent 6, so e is 2 and 1.234567 is formatted with "M". For 0.0001 the
    // exponent -4 divides to -1 and is raised to 0, which keeps the index valid.
    return NumberText::Format(n / THOUSAND_POWERS[e]) + std::string(suffixes[e]);
}

std::array<uint8_t, 4> Utils::GetBytes(int32_t i) {
    const auto u = static_cast<uint32_t>(i);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

int32_t Utils::GetInt(std::span<uint8_t> bytes) {
    if (bytes.size() < 4) throw engine::ArgumentException("An integer needs at least four bytes.", "bytes");
    // The whole span is reversed, so in a longer one the last four bytes form the number: 9, 0, 0,
    // 1, 2 reads as 258. The caller's buffer stays reversed afterwards.
    std::reverse(bytes.begin(), bytes.end());
    const uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                       static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(u);
}

int Utils::Mod(int x, int m) {
    if (m == 0) throw engine::ArgumentOutOfRangeException("m", "The modulus must not be zero.");
    // In 64 bits: the smallest int modulo -1 has no 32-bit remainder operation.
    int64_t r = static_cast<int64_t>(x) % m;
    // -7 modulo 3 leaves -1 here, which becomes 2.
    if (r < 0) r += m;
    return static_cast<int>(r);
}

float Utils::Mod(float x, float m) {
    const float r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

void Utils::DestroyAllChildren(engine::Transform& transform) {
    for (engine::Transform* child : transform.Children()) engine::Destroy(&child->GetGameObject());
}

namespace {

bool NameMatches(const std::string& name, std::string_view wanted, bool contain) {
    return contain ? name.find(wanted) != std::string::npos : name == wanted;
}

}  // namespace

engine::Transform* Utils::RecursiveFindChild(const engine::Transform& parent, std::string_view childName,
                                             bool contain) {
    for (engine::Transform* child : parent.Children()) {
        if (NameMatches(child->GetGameObject().Name(), childName, contain)) return child;
        if (engine::Transform* found = RecursiveFindChild(*child, childName, contain)) return found;
    }
    return nullptr;
}

std::vector<engine::Transform*> Utils::RecursiveFindAllChild(const engine::Transform& parent,
                                                             std::string_view childName, bool contain) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : parent.Children()) {
        if (NameMatches(child->GetGameObject().Name(), childName, contain)) {
            out.push_back(child);
        } else {
            auto below = RecursiveFindAllChild(*child, childName, contain);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

namespace {

// Takes the handles by value so that they live in the coroutine frame; a reference would dangle
// once WaitAll returns. Waiting in turn is enough because all of them already run: 3 s and 1 s
// together take about 3 s.
engine::Sequence WaitForEach(std::vector<engine::SequenceHandle> handles) {
    for (auto& h : handles) co_await engine::WaitForSequence(h);
}

}  // namespace

engine::Sequence Utils::WaitAll(engine::Component& host, std::vector<engine::Sequence> sequences) {
    // They start now, not when the returned sequence first runs.
    std::vector<engine::SequenceHandle> handles;
    handles.reserve(sequences.size());
    for (auto& s : sequences) handles.push_back(host.StartSequence(std::move(s)));
    // The co_await sits in a separate function because a co_await here would make WaitAll itself a
    // coroutine and delay the starts above.
    return WaitForEach(std::move(handles));
}

void Utils::KillTween(engine::Tween* tween, bool complete) {
    if (tween && tween->IsActive()) tween->Kill(complete);
}

}  // namespace Bramble
