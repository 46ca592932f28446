/*
 * Runs the application's start-up hook when a scene wakes, then serves that scene with toasts,
 * reward requests and developer keys. A toast plays as one sequence on the panel, or on the bare
 * label without one, and returns to the height Awake measured before any toast moved it. Reward
 * requests go to a static hook shared by all scenes, with a test grant or a toast as the fallback.
 */
#include "game/ui/popups/UIManager.h"

#include "engine/ui/RectTransform.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/data/UserData.h"
#include "game/services/AudioManager.h"
#include "game/services/Haptics.h"
#include "game/ui/popups/AppHooks.h"

void UIManager::Awake() {
    Bramble::Singleton<UIManager>::Awake();
    // The base Awake can leave this object marked for destruction; a manager on its way out must
    // not run the start-up.
    if (GetGameObject().IsBeingDestroyed()) return;
    AudioManager::Install();
    if (initApp) initApp(refData.get());
    CreateSceneTransition();
    if (toastPanel)
        toastTextStartY = engine::RectTransform::Ensure(*toastPanel).anchoredPosition.y;
    else if (toastText)
        toastTextStartY = toastText->GetTransform().LocalPosition().y;
}

void UIManager::CreateSceneTransition() {
    // The transition screen lives for the run; the first scene with a UI manager makes it, so
    // a level opened directly can still go home.
    const RefData* ref = refData ? refData.get() : RefData::I();
    if (!ref || ref->sceneTransition.empty()) return;
    // Without the hook there is no telling whether a screen exists already, so none is made.
    if (!AppHooks::sceneTransitionExists || AppHooks::sceneTransitionExists()) return;
    if (auto screen = engine::Template::Load(ref->sceneTransition)) engine::Instantiate(*screen);
}

void UIManager::ShowToastText(const std::string& message) {
    // Written before the label is checked, so a scene without one still records the toast.
    engine::EventLog::Write("toast", {{"text", message}});
    engine::Text* label = toastText.get();
    if (!label) return;
    label->GetGameObject().SetActive(true);
    label->color.a = 1;
    label->text = message;
    // Left running, the previous sequence would go on fading this toast and then switch it off
    // early.
    if (toastTextTween) toastTextTween->Kill();

    engine::GameObject& body = toastPanel ? *toastPanel : label->GetGameObject();
    body.SetActive(true);
    toastTextTween = engine::Tweens::NewSequence();
    if (toastPanel) {
        // The panel is placed by its anchors: it rises along its anchored position, which the
        // layout may not have turned into a local position yet.
        engine::Transform& t = body.GetTransform();
        t.SetAsLastSibling();  // over popups opened since
        engine::RectTransform& rect = engine::RectTransform::Ensure(body);
        // With a resting Y of -200 the panel starts at -500, climbs back in 0.25 s and then fades
        // for 2 s.
        rect.anchoredPosition.y = toastTextStartY - TOAST_RISE;
        engine::Ref<engine::RectTransform> rising(&rect);
        toastTextTween->Append(engine::Tweens::Value(toastTextStartY - TOAST_RISE, toastTextStartY,
                                                     TOAST_RISE_TIME, [rising](float y) {
                                                         if (rising) rising->anchoredPosition.y = y;
                                                     }));
        engine::CanvasGroup* group = body.GetComponent<engine::CanvasGroup>();
        if (!group) group = body.AddComponent<engine::CanvasGroup>();
        group->alpha = 1;
        engine::Ref<engine::CanvasGroup> fading(group);
        // The quartic ease holds the toast readable for long: halfway through the fade, alpha is
        // still about 0.94.
        toastTextTween->Append(engine::Tweens::Value(1, 0, TOAST_FADE_TIME, [fading](float a) {
                                   if (fading) fading->alpha = a;
                               })->SetEase(engine::Ease::InQuart));
    } else {
        engine::Transform& t = body.GetTransform();
        engine::Vector3 p = t.LocalPosition();
        t.SetLocalPosition({p.x, toastTextStartY - TOAST_RISE, p.z});
        toastTextTween->Append(engine::Tweens::LocalMoveY(t, toastTextStartY, TOAST_RISE_TIME));
        engine::Ref<engine::Text> target(label);
        toastTextTween->Append(
            engine::Tweens::Fade([target] { return target ? target->color : engine::Color(); },
                                 [target](const engine::Color& c) {
                                     if (target) target->color = c;
                                 },
                                 0, TOAST_FADE_TIME)
                ->SetEase(engine::Ease::InQuart));
    }
    engine::Ref<engine::GameObject> shown(&body);
    // Appended last, so the body goes off only after the fade; the next toast switches it on
    // again.
    toastTextTween->AppendCallback([shown] {
        if (shown) shown->SetActive(false);
    });
    toastTextTween->SetLink(&body);
}

void UIManager::Vibrate() {
    Haptics::Vibrate();
}

void UIManager::CheckAndShowReward(std::function<void()> onCompleted, const std::string& why,
                                   const std::string& detail) {
    // A one-item list lets both overloads share one path.
    CheckAndShowReward(std::move(onCompleted), why, RewardParameters{{"detail", detail}});
}

void UIManager::CheckAndShowReward(std::function<void()> onCompleted, const std::string& why,
                                   const RewardParameters& parameters) {
    // A connected service takes over the callback and the outcome; the test setting is then not
    // consulted.
    if (showRewardedAd) {
        showRewardedAd(std::move(onCompleted), why, parameters);
        return;
    }
    // No ad service in this scene: a test build grants the reward at once.
    if (engine::Settings::GetBool("test_reward", false)) {
        std::string detail;
        // Used for the log line only: empty when there is no such parameter, the last one when it
        // is repeated.
        for (const auto& [key, value] : parameters)
            if (key == "detail") detail = value;
        engine::Log::Info("Reward granted without a video: " + why + " (" + detail + ")");
        if (onCompleted) onCompleted();
        return;
    }
    ShowToastText(NO_VIDEO_TEXT);
}

void UIManager::ToggleUI() {
    bool wasEnabled = isUIEnabled;
    isUIEnabled = !isUIEnabled;
    for (const auto& group : allCanvasGroupForTest) {
        if (group) group->alpha = wasEnabled ? 0.0f : 1.0f;
    }
}

void UIManager::Update() {
    // Asked every frame, so turning cheats on or off takes effect at once.
    if (!UserData::Cache().EnableCheat()) return;
    if (engine::Input::GetKeyDown("Escape") && toggleDebugConsole) toggleDebugConsole();
    // Any running speed goes to 0, and a second press gives 1: a game at half speed comes back at
    // full speed.
    if (engine::Input::GetKeyDown("P"))
        engine::Time::SetTimeScale(engine::Time::TimeScale() == 0 ? 1.0f : 0.0f);
}
