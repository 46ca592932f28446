#pragma once
// The parkour profile, the game's saved record: launches, player id and name, avatar,
// checkpoint progress per level, the daily gift and the four skin selections.
// None of the operations saves; whoever changes the profile saves it afterwards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LocalTicks.h"
#include "game/data/SkinSelectionData.h"
#include "game/data/SkinType.h"
#include "game/data/UserLevelData.h"
#include "game/lib/store/BaseData.h"

class RefData;

class UserData : public Bramble::BaseData<UserData> {
public:
    static constexpr const char* CLASS_NAME = "UserData";

    int openApp = 0;
    std::vector<UserLevelData> levels;
    // Carried along unchanged.
    int adsCount = 0;
    int id = 0;
    int avatarId = 0;
    std::string name;
    // Local time of the last daily-gift claim, in LocalTicks.
    int64_t claimDaily = 0;
    int dailyIndex = 0;
    SkinSelectionData characterSkin;
    SkinSelectionData backSkin;
    SkinSelectionData faceSkin;
    SkinSelectionData petSkin;

    BRAMBLE_FIELDS(openApp, levels, adsCount, id, avatarId, name, claimDaily, dailyIndex, characterSkin,
                   backSkin, faceSkin, petSkin)

    // The name that opens the developer console: the setting "cheat_name".
    static std::string CHEAT_NAME();

    const std::string& Name() const { return name; }
    bool EnableCheat() const { return enableCheat; }
    // True during the whole first run.
    bool FirstOpen() const { return openApp < 2; }
    TimeSpan DailyOffsetTime() const;
    bool CanClaimDaily() const;

    // Once per launch, after loading: counts the launch, sizes the skin selections from the
    // reference data, grants the starter skins and names a first-time player.
    void Init(const RefData& refData);
    void SetName(const std::string& name);

    // The part of a scene name before its first underscore when it has an underscore after its
    // first character, else the whole name: variants of a level share one progress entry.
    static std::string GetSaveName(std::string_view sceneName);
    int GetCurrentCheckpoint(std::string_view sceneName) const;
    // False, changing nothing, for a negative checkpoint; otherwise whether the stored value
    // changed (a new entry counts as a change).
    bool SetCurrentCheckpoint(std::string_view sceneName, int checkpoint);
    // The fastest finish stored for the level, s; 0 when it was never finished in one run.
    float GetBestTime(std::string_view sceneName) const;
    // Keeps `seconds` as the level's best time when it beats the stored one (or there is none);
    // returns whether it did. Times that are not positive and finite change nothing.
    bool SubmitRunTime(std::string_view sceneName, float seconds);

    // Throws engine::ArgumentOutOfRangeException ("type") for an undefined kind.
    SkinSelectionData& GetSkinSelectionData(SkinType type);
    const SkinSelectionData& GetSkinSelectionData(SkinType type) const;
    bool IsOwned(SkinType skinType, int id) const;
    // Owns the skin (when it can be owned) and, when `select`, wears it either way.
    void UnlockSkin(SkinType type, int id, bool select);

private:
    // Not stored: recomputed from the name at every launch.
    bool enableCheat = false;
};
