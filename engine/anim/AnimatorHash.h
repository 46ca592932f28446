#pragma once
// The ids of animator parameters and states: a 32-bit FNV-1a hash of the name. Compute them
// once (a constant, or when a component is made) and pass the id instead of the name in code
// that runs every frame.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
