#include "game/services/ads/RewardedAdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// With equal anchors `size` is the element's own size; with anchors {0, 0} to {1, 1} it is added
// to the parent's, so zero fills the parent.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Image* Panel(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                     engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color, float corner = 0) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->GetTransform());
    Place(*object, anchorMin, anchorMax, position, size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = corner;
    return image;
}

// Anchored to the parent's centre. Labels ignore touches, so a tap on text reaches the button
// beneath it.
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                    engine::Vector2 size, const std::string& text, float fontSize, engine::Color color,
                    bool bold = true) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->GetTransform());
    Place(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

}  // namespace

RewardedAdOverlay* RewardedAdOverlay::Show(float seconds, const std::string& networkName) {
    engine::GameObject* root = engine::GameObject::Create("RewardedAdOverlay");
    // Keeps the video and its pending callbacks alive if the scene changes while it plays.
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<RewardedAdOverlay>();
    // Must be set before Build, which ends by writing the first countdown text from it.
    overlay->remaining = seconds;
    overlay->Build(networkName);
    return overlay;
}

void RewardedAdOverlay::Build(const std::string& networkName) {
    engine::GameObject* root = &GetGameObject();
    // The backdrop takes every touch, so nothing of the game under it can be pressed.
    Panel("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, engine::Color(0.05f, 0.06f, 0.12f, 0.96f));

    engine::Image* card = Panel("Advert", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {820, 1100},
                                engine::Color(0.16f, 0.55f, 0.95f, 1), 48);
    engine::GameObject* cardObject = &card->GetGameObject();
    // The button covers the whole card, so a tap anywhere on the advert counts as a click.
    auto* cardButton = cardObject->AddComponent<engine::Button>();
    engine::Ref<RewardedAdOverlay> self(this);
    cardButton->onClick.AddListener([self] {
        if (self) self->Click();
    });
    // A corner radius of 180 is half of 360, which turns the square into a disc. It ignores
    // touches so that taps fall through to the card's button.
    Panel("Sun", cardObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {360, 360},
          engine::Color(1, 0.82f, 0.25f, 1), 180)
        ->raycastTarget = false;
    Panel("Hill", cardObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {700, 220},
          engine::Color(0.3f, 0.78f, 0.4f, 1), 110)
        ->raycastTarget = false;
    Label("Title", cardObject, {0, 420}, {780, 110}, "SKY ISLANDS", 88, engine::Color::White());
    Label("Pitch", cardObject, {0, -330}, {760, 80}, "Build your island in the clouds!", 44,
          engine::Color::White(), false);
    Label("Sponsor", cardObject, {0, -450}, {760, 60}, "Sponsored - " + networkName, 34,
          engine::Color(1, 1, 1, 0.8f), false);

    countdownLabel = Label("Countdown", root, {0, 0}, {600, 80}, "", 44, engine::Color::White());
    // Label can only centre its element, so the countdown is placed again here, against the top
    // left corner.
    Place(countdownLabel->GetGameObject(), {0, 1}, {0, 1}, {330, -90}, {600, 80});

    engine::Image* closeImage =
        Panel("Close", root, {1, 1}, {1, 1}, {-150, -90}, {240, 100}, engine::Color(0, 0, 0, 0.6f), 50);
    closeButton = closeImage->GetGameObject().AddComponent<engine::Button>();
    closeButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    // The same button serves for skipping and closing; only this text changes once the reward is
    // earned.
    closeLabel = Label("Label", &closeImage->GetGameObject(), {0, 0}, {240, 100}, SKIP_TEXT, 42,
                       engine::Color::White());
    ShowCountdown();
}

// Rounds up, so 4.2 s left reads as 5 and 0.1 s as 1; the text does not reach 0 while time is
// still left.
void RewardedAdOverlay::ShowCountdown() {
    if (!countdownLabel) return;
    countdownLabel->text = rewarded
                               ? "Reward earned!"
                               : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
}

void RewardedAdOverlay::Update() {
    // Stops the countdown for good after the reward or a close, so onReward fires at most once and
    // never after a skip.
    if (closed || rewarded) return;
    // Real time: the game's clock stands still while the video plays.
    remaining -= engine::Time::UnscaledDeltaTime();
    if (remaining <= 0) {
        // A long frame can overshoot, for example 0.01 - 0.03 = -0.02, so the rest is set back to
        // zero.
        remaining = 0;
        rewarded = true;
        if (closeLabel) closeLabel->text = CLOSE_TEXT;
        ShowCountdown();
        // Called last, with the flag and texts already updated, so a callback that closes the
        // overlay finds it in its final state and nothing here touches it afterwards.
        if (onReward) onReward();
        return;
    }
    ShowCountdown();
}

void RewardedAdOverlay::Close() {
    if (closed) return;
    // Set before the callback, so a second press or a close from within onClose does nothing.
    closed = true;
    // Copied to a local because the member belongs to the object being destroyed on the next line.
    std::function<void()> done = onClose;
    engine::Destroy(&GetGameObject());
    if (done) done();
}

// Only reports the tap: the countdown goes on, and each further tap is reported again until the
// overlay closes.
void RewardedAdOverlay::Click() {
    if (!closed && onClick) onClick();
}
