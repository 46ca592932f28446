#pragma once
// The rebirth rule: what the next level asks (money, then each required monster, in that
// order) and what it does (the level goes up, the money becomes the level's bonus, the
// monsters are given up; the scene then starts over).
#include <string>

class SmRebirth {
public:
    SmRebirth() = delete;
    static constexpr const char* MAX_LEVEL_TEXT = "You have reached the maximum rebirth level!";
    static constexpr const char* NO_CASH_TEXT = "Not enough cash to rebirth!";
    static constexpr const char* NO_MONSTERS_TEXT = "You don't own all required monsters to rebirth!";

    // Empty when the saved record may rebirth; else the first unmet condition's toast.
    static std::string Check();
    // Checks, then rebirths and saves; the toast of a failed check (empty on success).
    static std::string Rebirth();
    // Whether there is a level above the saved one.
    static bool HasNextLevel();
};
