/*
 * Drives the home screen from its start, when gift visibility is refreshed and this run's start
 * counter is raised. That counter, with the saved user data, decides whether the gift popup opens
 * by itself after a short wait. The gift button and the timed offer both end in ShowMysteryPopup,
 * which runs a hook installed from outside. In the other direction, Awake installs a hook through
 * which popups hide or show the home objects.
 */
#include "game/ui/home/HomeUI.h"

#include "engine/automation/EventLog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FocusNavigator.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/HomePopup.h"

namespace {
const engine::Vector3 SHAKE_STRENGTH{0, 0, 8};  // degrees
constexpr int GIFT_DAYS = 7;
}  // namespace

void HomeUI::Awake() {
    Bramble::Singleton<HomeUI>::Awake();
    // A copy already being destroyed must stop here, before it installs the popup hook or binds
    // the gift button.
    if (GetGameObject().IsBeingDestroyed()) return;
    // The instance is looked up on every call, so the hook does nothing when no home screen
    // exists.
    HomePopup::setActiveHomeUI = [](bool active) {
        if (HomeUI* home = HomeUI::I()) home->SetActiveUI(active);
    };
    if (mysteryGift) BindClick(mysteryGift->GetComponent<engine::Button>(), *this, &HomeUI::ShowMysteryPopup);
}

void HomeUI::Start() {
    // The home screen's buttons take the keys and the controller when no popup is over them.
    if (!GetComponent<engine::FocusScope>()) GetGameObject().AddComponent<engine::FocusScope>();
    UpdateGift();
    ++startHomeCount;
    engine::EventLog::Write("home_start", {{"count", startHomeCount}});
    AppHooks::StartInternetCheck();
    const UserData& user = UserData::Cache();
    // The counter already includes this start. On a first-ever run, start 1 offers nothing and
    // start 2 offers the gift; on later runs only start 1 does.
    if (OffersGiftAtStart(startHomeCount, user.FirstOpen(), user.CanClaimDaily())) StartSequence(OfferGift());
}

bool HomeUI::OffersGiftAtStart(int homeStarts, bool firstOpen, bool canClaim) {
    if (!canClaim) return false;
    // A first-time player meets the game before the gift: it waits for the return from a level.
    return homeStarts == (firstOpen ? 2 : 1);
}

engine::Sequence HomeUI::OfferGift() {
    co_await engine::WaitSeconds(MYSTERY_POPUP_DELAY);
    ShowMysteryPopup();
}

void HomeUI::UpdateGift() {
    const UserData& user = UserData::Cache();
    // With seven gifts, an index of 6 still shows the button and 7 hides it.
    if (mysteryGift) mysteryGift->SetActive(user.dailyIndex < GIFT_DAYS);
    if (mysteryGiftNoti) mysteryGiftNoti->SetActive(user.CanClaimDaily());
}

void HomeUI::SetActiveUI(bool active) {
    for (const auto& object : hideOnInactive)
        if (object) object->SetActive(active);
}

void HomeUI::DOShakeSkinButton() {
    if (!skinBtn || SettingData::ReducedMotion()) return;
    engine::Transform& t = skinBtn->GetTransform();
    engine::Tweens::Kill(&t.GetGameObject());
    // Killing a running shake can leave the button tilted, so the rotation is zeroed before the
    // next shake begins.
    t.SetLocalEulerAngles({0, 0, 0});
    engine::Tweens::ShakeRotation(t, SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true)
        ->SetUpdate(true)
        ->SetLink(&t.GetGameObject());
}

void HomeUI::ShowMysteryPopup() {
    if (showMysteryPopup) showMysteryPopup();
}
