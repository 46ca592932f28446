/*
 * Drives the end-of-level popup: the buttons are wired on waking, Show fills in the player's skin
 * pictures, Init picks the win or lose look, and ShowRun writes the numbers. Show and Init both
 * save the backdrop's look before a loss can overwrite it, so either may run first. Both ways out
 * go through one scene-loading helper, which prefers the hook over a direct load. References left
 * unset are skipped.
 */
#include "game/ui/popups/EndGamePopup.h"

#include <cmath>
#include <cstdio>

#include "engine/automation/EventLog.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/GameManager.h"
#include "game/ui/popups/EndPopupHooks.h"

namespace {

void LoadScene(int buildIndex) {
    if (EndPopupHooks::loadScene) {
        EndPopupHooks::loadScene(buildIndex);
        return;
    }
    engine::SceneManager::LoadScene(buildIndex);
}

// Puts the skin's picture into `image`; without reference data the authored picture stays.
void SetAvatar(engine::Image& image, SkinType type, int id) {
    const RefData* ref = RefData::I();
    // An empty skin list also leaves the authored picture, so the lookup below runs only when the
    // list has entries.
    if (!ref || ref->GetSkinInfos(type).empty()) return;
    image.sprite = engine::Sprite{};
    image.sprite.name = ref->GetSkinInfo(type, id).avatar;
}

}  // namespace

void EndGamePopup::Awake() {
    engine::Ref<EndGamePopup> self(this);
    if (homeButton)
        homeButton->onClick.AddListener([self] {
            if (self) self->GoToHome();
        });
    if (retryButton)
        retryButton->onClick.AddListener([self] {
            if (self) self->Retry();
        });
}

void EndGamePopup::Show() {
    // A second call while the popup is open changes nothing, so the pictures are read once per
    // showing.
    if (IsOpen()) return;
    ScalePopup::Show();
    RememberBackground();
    ShowAvatars();
    if (root)
        if (auto* rect = root->GetComponent<engine::RectTransform>()) rect->anchorMin = {0, 0};
}

void EndGamePopup::Init(bool victory) {
    if (win) win->SetActive(victory);
    if (lose) lose->SetActive(!victory);
    // Must come before the sprite and colour are replaced: saved after a loss, the black backdrop
    // would pass for the authored look.
    RememberBackground();
    if (!background) return;
    // Only the colour changes: the alpha belongs to the fade-in, which ends at the authored value.
    float alpha = background->color.a;
    if (victory) {
        background->sprite = authoredSprite;
        background->color = authoredColor;
    } else {
        background->sprite = engine::Sprite{};
        background->color = engine::Color(0, 0, 0, 1);
    }
    background->color.a = alpha;
    engine::EventLog::Write("level_end_popup", {{"victory", victory}});
}

void EndGamePopup::ShowRun(const LevelRun& run) {
    if (timeText) timeText->text = FormatTime(run.time);
    if (deathsText) deathsText->text = std::to_string(run.deaths);
    if (skippedText) skippedText->text = std::to_string(run.skipped);
    if (bestText) bestText->text = FormatTime(run.bestTime);
    if (newBestBadge) newBestBadge->SetActive(run.newBest);
}

std::string EndGamePopup::FormatTime(float seconds) {
    // Zero, negative, infinite and NaN times all give the dash; a tiny positive one such as 0.04 s
    // rounds to no tenths and reads 0:00.0.
    if (!std::isfinite(seconds) || seconds <= 0) return "-";
    // Tenths are rounded first, so 59.96 s reads 1:00.0 rather than 0:60.0.
    long tenths = std::lround(static_cast<double>(seconds) * 10.0);
    char buffer[32];
    // 600 tenths make a minute: 125.34 s is 1253 tenths, so 2 minutes, 125 % 60 = 5 seconds and 3
    // tenths, written 2:05.3.
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buffer;
}

void EndGamePopup::GoToHome() {
    LoadScene(HOME_SCENE_INDEX);
}

void EndGamePopup::Retry() {
    LoadScene(engine::SceneManager::GetActiveScene().BuildIndex());
}

void EndGamePopup::ShowAvatars() {
    const UserData& user = UserData::Cache();
    if (characterAvatar) SetAvatar(*characterAvatar, SkinType::Character, user.characterSkin.CurrentId());
    // Without a pet image the frame is left alone as well.
    if (!petAvatar) return;
    int petId = user.petSkin.CurrentId();
    // An id of zero or below means no pet is worn. The object is switched rather than the sprite
    // cleared, and the picture is looked up only for a real id.
    petAvatar->GetGameObject().SetActive(petId > 0);
    // Without a pet its empty frame would stand beside the avatar.
    if (petFrame) petFrame->SetActive(petId > 0);
    if (petId > 0) SetAvatar(*petAvatar, SkinType::Pet, petId);
}

void EndGamePopup::RememberBackground() {
    // A placed popup is reused: a win after a loss must get the authored look back.
    if (backgroundRemembered) return;
    // A background assigned beforehand wins; otherwise the image on this object is used. If
    // neither exists nothing is marked as saved, so a later call tries again.
    if (!background) background = GetComponent<engine::Image>();
    if (!background) return;
    backgroundRemembered = true;
    authoredSprite = background->sprite;
    // The alpha saved here may be one the fade has already changed; that does no harm, because
    // Init puts the current alpha back over it.
    authoredColor = background->color;
}
