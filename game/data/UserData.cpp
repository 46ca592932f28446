/*
 * Implements the operations on the saved profile: the launch set-up, the daily-gift check,
 * per-level progress and skin ownership. Init has to run before skins are unlocked, because it
 * gives each selection its size. Checkpoints and best times are found by a linear search on the
 * save name, so all variants of a level read and write the same entry. Skin calls are passed to
 * the selection of the matching kind.
 */
#include "game/data/UserData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/data/RefData.h"

BRAMBLE_REGISTER_RECORD(UserData)

namespace {

constexpr int FIRST_PLAYER_ID = 10000;
constexpr int PLAYER_ID_END = 99999;  // exclusive
constexpr TimeSpan DAILY_INTERVAL = std::chrono::hours(23);
constexpr int DAILY_GIFTS = 7;

}  // namespace

std::string UserData::CHEAT_NAME() {
    return engine::Settings::GetString("cheat_name", "QW@m7k2p9");
}

TimeSpan UserData::DailyOffsetTime() const {
    return TimeSpan(LocalTicks::Now() - claimDaily);
}

bool UserData::CanClaimDaily() const {
    // Exactly 23 hours is not yet enough. A claimDaily of 0 lies so far back that the wait has
    // passed, while a clock set to before the last claim gives a negative span and refuses. An
    // index of 7 or more ends the gifts.
    return DailyOffsetTime() > DAILY_INTERVAL && dailyIndex < DAILY_GIFTS;
}

void UserData::Init(const RefData& refData) {
    ++openApp;
    for (SkinType type : SKIN_TYPES) {
        // Must come before the grants below: until it is sized, a selection has a total of 0 and
        // SetOwned refuses every id.
        GetSkinSelectionData(type).Init(static_cast<int>(refData.GetSkinInfos(type).size()));
    }
    // Starter skins: owned from the first launch, not worn.
    characterSkin.SetOwned(9);
    // On later launches these grants change nothing, because SetOwned refuses an id that is
    // already owned.
    backSkin.SetOwned(5);
    petSkin.SetOwned(13);
    // openApp was raised above, so a new profile stands at 1 here. The id falls in 10000..99998,
    // and later launches keep the id and name.
    if (openApp <= 1) {
        id = engine::Random::Range(FIRST_PLAYER_ID, PLAYER_ID_END);
        name = "Player " + std::to_string(id);
    }
}

void UserData::SetName(const std::string& newName) {
    name = newName;
    // An empty setting switches the console off rather than opening it to every unnamed player.
    const std::string cheatName = CHEAT_NAME();
    enableCheat = !cheatName.empty() && name == cheatName;
}

std::string UserData::GetSaveName(std::string_view sceneName) {
    // Searching from index 1 ignores a leading underscore: "Level3_Hard" is saved as "Level3",
    // while "_Test" keeps its whole name.
    if (sceneName.size() > 1 && sceneName.find('_', 1) != std::string_view::npos) {
        return std::string(sceneName.substr(0, sceneName.find('_')));
    }
    return std::string(sceneName);
}

int UserData::GetCurrentCheckpoint(std::string_view sceneName) const {
    const std::string saveName = GetSaveName(sceneName);
    for (const auto& level : levels) {
        if (level.name == saveName) return level.cp;
    }
    return 0;
}

bool UserData::SetCurrentCheckpoint(std::string_view sceneName, int checkpoint) {
    if (checkpoint < 0) return false;
    const std::string saveName = GetSaveName(sceneName);
    for (auto& level : levels) {
        if (level.name != saveName) continue;
        const bool changed = level.cp != checkpoint;
        // Overwrites without comparing order, so a lower checkpoint replaces a higher one.
        level.cp = checkpoint;
        return changed;
    }
    levels.emplace_back(saveName, checkpoint);
    return true;
}

float UserData::GetBestTime(std::string_view sceneName) const {
    const std::string saveName = GetSaveName(sceneName);
    for (const auto& level : levels) {
        // A negative or NaN entry fails the comparison and reads as 0, meaning no time.
        if (level.name == saveName) return level.bestTime > 0 ? level.bestTime : 0;
    }
    return 0;
}

bool UserData::SubmitRunTime(std::string_view sceneName, float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return false;
    const std::string saveName = GetSaveName(sceneName);
    for (auto& level : levels) {
        if (level.name != saveName) continue;
        // A stored value that is not a time (hand-edited or corrupted) counts as none.
        bool none = !std::isfinite(level.bestTime) || level.bestTime <= 0;
        // An equal time is not a new best: with 42.5 stored, 42.5 is refused and 42.4 is kept.
        if (!none && level.bestTime <= seconds) return false;
        level.bestTime = seconds;
        return true;
    }
    // A finish without a progress entry: the finish stores the checkpoint count right after.
    levels.emplace_back(saveName, 0);
    levels.back().bestTime = seconds;
    return true;
}

SkinSelectionData& UserData::GetSkinSelectionData(SkinType type) {
    // Reuses the const overload's switch. Casting const away is valid because this overload is
    // only called on a non-const profile.
    return const_cast<SkinSelectionData&>(std::as_const(*this).GetSkinSelectionData(type));
}

const SkinSelectionData& UserData::GetSkinSelectionData(SkinType type) const {
    switch (type) {
        case SkinType::Character:
            return characterSkin;
        case SkinType::Backpack:
            return backSkin;
        case SkinType::Face:
            return faceSkin;
        case SkinType::Pet:
            return petSkin;
    }
    throw engine::ArgumentOutOfRangeException("type");
}

bool UserData::IsOwned(SkinType skinType, int skinId) const {
    return GetSkinSelectionData(skinType).GetOwned(skinId);
}

void UserData::UnlockSkin(SkinType type, int skinId, bool select) {
    SkinSelectionData& selection = GetSkinSelectionData(type);
    selection.SetOwned(skinId);
    // Does not depend on SetOwned's result, which is also false for a skin already owned. The id
    // is stored unchecked; CurrentId clamps it on reading.
    if (select) selection.equipId = skinId;
}
