/*
 * Turns one 64-bit seed into a repeatable stream of random numbers. Seeding spreads it over four
 * state words, and NextU64 steps them. The integer, float and double draws are all cut from that
 * output, so one draw more or less shifts every later result.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Rng::Rng(uint64_t seed) {
    Seed(seed);
}

void Rng::Seed(uint64_t seed) {
    // SplitMix advances its argument, so the four words always differ and cannot all be zero, a
    // state NextU64 would never leave.
    for (auto& word : s_) word = SplitMix(seed);
}

uint64_t Rng::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Rng::NextDouble() {
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every result equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // With span 10 the limit ends in 610, so the top six values are redrawn.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Rng::Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Rng::Range(float min, float max) {
    return min + (max - min) * Value();
}

void Random::InitState(uint64_t seed) {
    Engine().Seed(seed);
}

Rng& Random::Engine() {
    static Rng rng;
    return rng;
}

}  // namespace engine
