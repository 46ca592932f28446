#pragma once
// Which sides of a character's capsule touched something during a move. Bit flags: a move
// along a floor into a wall reports Sides | Below.
namespace engine {

enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when any of the flags in `test` is set in `flags`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags test) {
    return (flags & test) != CollisionFlags::None;
}

}  // namespace engine
