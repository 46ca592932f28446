#pragma once
// The four kinds of skin. Every loop over skin kinds runs in this order.
#include <array>

enum class SkinType { Character = 0, Backpack = 1, Face = 2, Pet = 3 };

inline constexpr std::array<SkinType, 4> SKIN_TYPES = {SkinType::Character, SkinType::Backpack,
                                                       SkinType::Face, SkinType::Pet};

// The kind's name as logs and analytics details spell it ("Pet6").
inline constexpr const char* SkinTypeName(SkinType type) {
    switch (type) {
        case SkinType::Character:
            return "Character";
        case SkinType::Backpack:
            return "Backpack";
        case SkinType::Face:
            return "Face";
        case SkinType::Pet:
            return "Pet";
    }
    return "Unknown";
}
