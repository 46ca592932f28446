#pragma once
// What an animation controller reports about the state it is in on one layer.
namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;     // hash of the state's name without its layer prefix
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one cycle, beyond for loops
    float length = 0;          // seconds per cycle
    bool loop = false;
};

// Anything that can tell its current state: the animator, or a stand-in in tests.
class IAnimatorStateSource {
public:
    virtual ~IAnimatorStateSource() = default;
    virtual AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const = 0;
};

}  // namespace engine
