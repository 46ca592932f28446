#pragma once
// Seeded random numbers. `Rng` is a self-contained generator (xoshiro256**) whose draws do not
// depend on the standard library's distributions, so a seed gives the same run everywhere.
// `Random` is the engine's one shared generator.
#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x5EEDu);
    void Seed(uint64_t seed);

    uint64_t NextU64();
    uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }
    // Uniform in [0, 1).
    double NextDouble();
    // Uniform in [min, max); max <= min gives min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends possible.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends possible.
    float Value();

private:
    uint64_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int min, int max) { return Engine().Range(min, max); }
    static float Range(float min, float max) { return Engine().Range(min, max); }
    static float Value() { return Engine().Value(); }
    static Rng& Engine();
};

}  // namespace engine
