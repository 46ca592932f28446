#pragma once
// The cauldron: carried monsters dropped in wait there (half transparent in their slots,
// earning nothing) until the player fuses or cancels. Fusing four monsters of one species and
// variant gives one monster of the next variant in the first one's slot; four Diamonds give a
// Normal monster of a species of the next rarity, drawn with the seeded generator. Anything
// else is refused and the monsters wait on.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/steal/SmSheets.h"

class Monster;
class WorldLabelFollower;

class Cauldron : public engine::Component {
public:
    static constexpr int MAX_FUSE_COUNT = 4;
    static constexpr const char* FULL_TEXT = "Cauldron is full!";
    static constexpr const char* NEED_FOUR_TEXT = "Drop in 4 of the same monster to fuse!";
    static constexpr const char* TOP_TEXT = "Mythic Diamonds are already the best!";

    engine::Ref<engine::GameObject> textPosition;
    engine::Ref<WorldLabelFollower> text;
    std::vector<engine::Ref<Monster>> monsters;

    // False when full: the monster is then not taken.
    bool AddMonster(Monster& monster);
    void Cancel();
    // The fused monster, or null when refused (the content is left as it was).
    Monster* Fuse();
    // What four monsters of (index, variant) fuse into; none for the top of the table.
    static std::optional<std::pair<int, MonsterVariant>> FuseResult(int index, MonsterVariant variant);

    static Cauldron* Find();

private:
    void RefreshText();
};
