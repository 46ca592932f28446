/*
 * Shows the state of the daily gifts and hands out the next one. Show derives every unit's look
 * from the profile's dailyIndex, which counts the claims made so far and is also the index of the
 * next day. Claim picks a gift, records it in the profile and saves, and only then opens the popup
 * that presents it.
 */
#include "game/ui/skins/MysteryPopup.h"

#include <algorithm>
#include <array>

#include "engine/automation/EventLog.h"
#include "engine/core/Random.h"
#include "game/data/Const.h"
#include "game/data/LocalTicks.h"
#include "game/data/UserData.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/ProfileSave.h"
#include "game/ui/skins/UnlockSkinPopup.h"

void MysteryPopup::Awake() {
    BindClick(claimButton.get(), *this, &MysteryPopup::Claim);
    BindClose(closeButton.get(), *this);
}

void MysteryPopup::Show() {
    if (IsOpen()) return;
    ScaleFromButtonPopup::Show();
    const UserData& user = UserData::Cache();
    bool canClaim = user.CanClaimDaily();
    for (int i = 0; i < static_cast<int>(mysteryGiftUnits.size()); ++i) {
        MysteryGiftUnit* unit = mysteryGiftUnits[static_cast<size_t>(i)].get();
        if (!unit) continue;
        // With dailyIndex 2, units 0 and 1 are ticked, and unit 2 gets the active look if a claim
        // is allowed now.
        unit->SetClaimed(i < user.dailyIndex);
        if (i == user.dailyIndex && canClaim) unit->SetAcive(true);
    }
    if (claimButton) claimButton->GetGameObject().SetActive(canClaim);
    if (nextDayText) nextDayText->SetActive(!canClaim);
}

std::pair<SkinType, int> MysteryPopup::ChooseGift(const UserData& user) {
    if (user.dailyIndex >= LAST_RANDOM_DAY) return {SkinType::Character, Const::MYSTERY_SKIN};
    struct Draw {
        SkinType kind;
        float key;
    };
    // Two random keys decide which kind is tried first. With 0.7 for backpacks and 0.2 for pets,
    // pets come first, and backpacks are used only if no pet is missing.
    std::array<Draw, 2> kinds = {Draw{SkinType::Backpack, engine::Random::Value()},
                                 Draw{SkinType::Pet, engine::Random::Value()}};
    std::stable_sort(kinds.begin(), kinds.end(), [](const Draw& a, const Draw& b) { return a.key < b.key; });
    for (const Draw& draw : kinds) {
        std::vector<int> missing;
        for (int id : user.GetSkinSelectionData(draw.kind).GetAllNotOwned()) missing.push_back(id);
        if (missing.empty()) continue;
        int pick = engine::Random::Range(0, static_cast<int>(missing.size()));
        return {draw.kind, missing[static_cast<size_t>(pick)]};
    }
    return {SkinType::Face, FALLBACK_FACE};
}

void MysteryPopup::Claim() {
    UserData& user = UserData::Load();
    if (!user.CanClaimDaily()) return;  // a second tap, or a claim made in another copy
    int day = user.dailyIndex;
    if (day >= 0 && day < static_cast<int>(mysteryGiftUnits.size()))
        if (MysteryGiftUnit* unit = mysteryGiftUnits[static_cast<size_t>(day)].get()) unit->SetClaimed(true);
    if (claimButton) claimButton->GetGameObject().SetActive(false);
    if (nextDayText) nextDayText->SetActive(true);

    // The gift is chosen before dailyIndex grows. At index 5 the sixth claim is still random;
    // raised to 6 first, it would give the mystery skin a day early.
    auto [kind, id] = ChooseGift(user);
    user.claimDaily = LocalTicks::Now();
    user.dailyIndex += 1;
    user.UnlockSkin(kind, id, false);
    SaveProfile("daily gift");
    // day still holds the index from before the claim, so the first claim is logged as day 1.
    engine::EventLog::Write("daily_gift", {{"day", day + 1}, {"kind", SkinTypeName(kind)}, {"id", id}});

    if (PopupManager* popups = PopupManager::I())
        if (auto* shown = popups->Show<UnlockSkinPopup>()) shown->Set(kind, id, false);
    if (HomeUI* home = HomeUI::I()) home->UpdateGift();
}
