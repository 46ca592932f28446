#pragma once
// Object tags of the parkour game, matched exactly.
namespace Tags {
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Player = "Player";
inline constexpr const char* DeadZone = "DeadZone";
inline constexpr const char* FlyZone = "FlyZone";
inline constexpr const char* SlideZone = "SlideZone";
inline constexpr const char* Goal = "Goal";
inline constexpr const char* Checkpoint = "Checkpoint";
inline constexpr const char* Ladder = "Ladder";
inline constexpr const char* Interactable = "Interactable";
}  // namespace Tags
