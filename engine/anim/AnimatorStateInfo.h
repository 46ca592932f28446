#pragma once
// What an animation controller reports about the state it is in on one layer.
#include <string_view>

#include "engine/anim/AnimatorHash.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;     // hash of the state's name without its layer prefix
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one cycle, beyond for loops
    float length = 0;          // seconds per cycle
    bool loop = false;
    int fullPathHash = 0;       // hash of "Layer.State"
    float speed = 1;            // the state's own playback rate
    float speedMultiplier = 1;  // the value of its speed parameter (1 without one)

    // Whether this is the state named `name` (short, or with its layer: "Base Layer.Run").
    bool IsName(std::string_view name) const {
        const int h = AnimatorStringToHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
};

// Anything that can tell its current state: the animator, or a stand-in in tests.
class IAnimatorStateSource {
public:
    virtual ~IAnimatorStateSource() = default;
    virtual AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const = 0;
};

}  // namespace engine
