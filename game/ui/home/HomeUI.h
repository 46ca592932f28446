#pragma once
// The home screen's own interface: the daily-gift button and its notice, the skin button, and
// the objects that hide while a home popup covers the screen. On the first home visit of a run
// (the second during the very first run) it offers the daily gift by itself.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/lib/core/Singleton.h"

class HomeUI : public Bramble::Singleton<HomeUI> {
public:
    static constexpr float MYSTERY_POPUP_DELAY = 0.75f;  // seconds after the home screen starts
    static constexpr float SHAKE_TIME = 0.25f;           // seconds of real time
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90;  // degrees

    std::vector<engine::Ref<engine::GameObject>> hideOnInactive;
    engine::Ref<engine::GameObject> mysteryGift;      // the gift button; its Button opens the gift
    engine::Ref<engine::GameObject> mysteryGiftNoti;  // the notice dot on it
    engine::Ref<engine::GameObject> skinBtn;
    // Home screen starts in this run of the application; never saved.
    static inline int startHomeCount = 0;

    // Opens the daily gift popup from its button; set by the shell. Empty: nothing opens.
    static inline std::function<void()> showMysteryPopup;

    // The gift button while gifts are left, its notice while one can be claimed.
    void UpdateGift();
    void SetActiveUI(bool active);
    void DOShakeSkinButton();
    void ShowMysteryPopup();
    // Whether this home start opens the gift by itself (`homeStarts` counts this one).
    static bool OffersGiftAtStart(int homeStarts, bool firstOpen, bool canClaim);

    void Awake() override;
    void Start() override;

private:
    engine::Sequence OfferGift();
};
