// Sections: cause | recording | replay | overlay and camera.
#include "game/parkour/ghost/DeathReplay.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/SettingData.h"
#include "game/parkour/ghost/GhostPuppet.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/obstacles/Obj_FallingRock.h"
#include "game/services/Analytics.h"
#include "game/skins/CharacterSkin.h"

using engine::Vector3;

// ---- cause ---------------------------------------------------------------------------------

std::string DeathCauseText(const std::string& why, bool hitByRock) {
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    // "DeadZone-Lava1" gives the lava text even when a rock was near, as lava is checked before
    // the rock. Other dead zones fall through to the two answers below.
    static const std::string DEAD_ZONE = "DeadZone-";
    if (why.rfind(DEAD_ZONE, 0) == 0 && why.find("Lava", DEAD_ZONE.size()) != std::string::npos)
        return DeathReplay::LAVA;
    if (hitByRock) return DeathReplay::HIT_BY_ROCK;
    return DeathReplay::FELL_TOO_FAR;
}

// ---- recording -----------------------------------------------------------------------------

void DeathReplay::Start() {
    wasDead = false;
    // The window's poses, and their copy for a replay, get their room before play: sampling
    // then only reuses it.
    const auto room = static_cast<size_t>(WINDOW / SAMPLE_SPACING) + 4;
    // The cast drops any fraction, and a window can hold a pose at both of its ends; the extra
    // four places leave room for that.
    buffer.reserve(room);
    replayed.samples.reserve(room);
    replayed.states.reserve(STATE_ROOM);
}

bool DeathReplay::RockNear(const Vector3& position) {
    float now = engine::Time::GetTime();
    // The active rocks are taken now and then, not every frame; from the rocks' own list, as a
    // walk over a course's thousands of objects took a millisecond or two.
    if (now - rocksFoundAt > 2.0f) {
        // A rock that becomes active just after a refresh can go unnoticed for up to about two
        // seconds.
        rocksFoundAt = now;
        rocks.clear();
        for (Obj_FallingRock* rock : Obj_FallingRock::All())
            if (rock->Enabled() && rock->GetGameObject().ActiveInHierarchy()) rocks.emplace_back(rock);
    }
    for (const engine::Ref<engine::Component>& rock : rocks) {
        // A rock may be destroyed between two refreshes, so each reference is checked before use.
        if (!rock) continue;
        // Squared lengths are compared, which gives the same answer without a square root.
        if ((rock->GetTransform().Position() - position).SqrMagnitude() < ROCK_REACH * ROCK_REACH)
            return true;
    }
    return false;
}

void DeathReplay::Sample(CharacterMotor& motor) {
    float now = engine::Time::GetTime();
    const engine::Transform& root = motor.GetTransform();
    // The root is at the feet; 0.9 m up is about the middle of the body, from which rock distances
    // are measured.
    Vector3 centre = root.Position() + Vector3(0, 0.9f, 0);
    if (!motor.IsDead() && RockNear(centre)) lastRockTime = now;
    // Poses are appended in time order, so the first one young enough marks the end of the part to
    // erase. This runs before the spacing check, so old poses leave even on frames that add none.
    auto kept = std::find_if(buffer.begin(), buffer.end(),
                             [&](const GhostSample& g) { return g.time >= now - WINDOW; });
    buffer.erase(buffer.begin(), kept);
    if (!buffer.empty() && now - buffer.back().time < SAMPLE_SPACING) return;
    if (!body) body = motor.GetGameObject().GetComponentInChildren<engine::PrimitiveCharacter>();
    engine::CharacterAnimState state = body ? body->CurrentState() : engine::CharacterAnimState{"Idle"};
    GhostSample s;
    s.time = now;
    s.position = root.Position();
    s.yaw = root.Rotation().EulerAngles().y;
    // Poses store an index into `replayed.states` instead of a name. The buffer and the replay
    // share that list, so it must not be cleared or reordered while buffered poses exist; `Begin`
    // replaces only the samples.
    s.state = replayed.StateIndex(state.stateName);
    s.speed = state.speed;
    buffer.push_back(s);
}

void DeathReplay::LateUpdate() {
    CharacterMotor* motor = GetGameObject().GetComponent<CharacterMotor>();
    if (!motor) return;
    bool dead = motor->IsDead();
    // The poses stop at the death: the replay ends on the moment it happened.
    if (!dead) Sample(*motor);
    // Comparing with the last frame's state starts one replay per death, however long the
    // character stays dead. Sampling has stopped by then, so the buffer ends with the last living
    // pose.
    if (dead && !wasDead) Begin(motor->DeathReason());
    wasDead = dead;

    if (!playing) return;
    // Back in control (recovered, nothing holding the motor): the player needs the level's view.
    if (!dead && !motor->LockUpdate() && clock > 0) {
        // Ended by the recovery, not by the player, so it is logged as not skipped.
        Stop(false);
        return;
    }
    if (SkipPressed()) {
        Stop(true);
        return;
    }
    float end = replayed.samples.empty() ? 0 : replayed.samples.back().time;
    // Unscaled time keeps the replay at its own pace when the game's time scale changes.
    clock += engine::Time::UnscaledDeltaTime() * PLAY_SPEED;
    if (clock >= end) {
        // Held at the end, the clock reaches it again next frame, so the last pose stays and
        // `hold` grows in real seconds, not multiplied by `PLAY_SPEED`.
        clock = end;
        hold += engine::Time::UnscaledDeltaTime();
        if (hold >= HOLD_AT_END) {
            Stop(false);
            return;
        }
    }
    if (puppet) puppet->Pose(replayed.SampleAt(clock), replayed.states);
}

// ---- replay --------------------------------------------------------------------------------

void DeathReplay::Begin(const std::string& why) {
    // A replay still running is ended first, so its objects are destroyed and the level camera has
    // its tag back before `Build` takes the main role again.
    if (playing) Stop(true);
    // A rock counts as the cause if it came near within the last `WINDOW` seconds, not only at the
    // moment of death.
    bool rock = engine::Time::GetTime() - lastRockTime <= WINDOW;
    cause = DeathCauseText(why, rock);
    engine::EventLog::Write(CAUSE_EVENT, {{"cause", cause}, {"why", why}});
    if (Analytics::Connected()) Analytics::LogEvent(CAUSE_EVENT, {{"cause", cause}, {"why", why}});
    // The cause is logged above even when no replay follows. One pose alone shows no movement, so
    // at least two are needed.
    if (!SettingData::DeathReplayEnable() || buffer.size() < 2) return;
    // Copied, because sampling resumes into `buffer` as soon as the character lives again, which
    // can be while this replay still plays.
    replayed.samples.assign(buffer.begin(), buffer.end());
    float first = replayed.samples.front().time;
    // Times become seconds from the first pose, so the last one is also the replay's length: 12.0
    // to 14.5 becomes 0 to 2.5.
    for (GhostSample& s : replayed.samples) s.time -= first;
    clock = 0;
    hold = 0;
    playing = true;
    Build();
    engine::EventLog::Write(START_EVENT, {{"cause", cause},
                                          {"seconds", replayed.samples.back().time},
                                          {"poses", static_cast<int>(replayed.samples.size())}});
}

void DeathReplay::Skip() {
    if (playing) Stop(true);
}

void DeathReplay::Stop(bool skipped) {
    playing = false;
    // Each piece is checked on its own, since `Build` can leave some out: the puppet may fail, and
    // without a main camera no replay camera is made.
    if (puppet) engine::Destroy(&puppet->GetGameObject());
    if (overlay) engine::Destroy(overlay.get());
    if (cameraObject) engine::Destroy(cameraObject.get());
    if (levelCamera) levelCamera->GetGameObject().SetTag(levelCameraTag);
    puppet = nullptr;
    overlay = nullptr;
    cameraObject = nullptr;
    levelCamera = nullptr;
    engine::EventLog::Write(END_EVENT, {{"skipped", skipped}});
}

void DeathReplay::OnDestroy() {
    // The overlay and the replay camera are created without a parent, so they would outlive this
    // component, and the level camera would stay untagged.
    if (playing) Stop(true);
}

bool DeathReplay::SkipPressed() const {
    // The overlay's button hears taps; keys and the controller end it from here.
    return engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("Return") ||
           engine::Input::GetKeyDown("Space") || engine::Input::GetButtonDown("UISubmit") ||
           engine::Input::GetButtonDown("UICancel");
}

// ---- overlay and camera --------------------------------------------------------------------

namespace {

engine::Text* Caption(engine::GameObject* parent, const std::string& name, const std::string& text, float y,
                      float size, engine::Color color) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    // Anchored to the middle of the top edge, so a negative `y` moves the caption down: -250 is
    // 250 canvas units below the top.
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.anchoredPosition = {0, y};
    rect.sizeDelta = {1000, size * 1.6f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = true;
    label->outlineWidth = size * 0.06f;
    label->outlineColor = engine::Color(0.05f, 0.05f, 0.12f, 0.9f);
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Captions let touches through to the skip area behind them.
    label->raycastTarget = false;
    return label;
}

}  // namespace

void DeathReplay::Build() {
    // The player's own saved skin is used. Without a puppet the replay still runs, with its
    // captions and camera.
    puppet = GhostPuppet::Create("DeathReplayPuppet", CharacterSkin::LoadMyId(), "");
    if (puppet) {
        puppet->fade = 0.8f;
        puppet->Pose(replayed.SampleAt(0), replayed.states);
    }

    engine::GameObject* root = engine::GameObject::Create("DeathReplayUI");
    overlay = root;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 50;  // over the HUD, under popups raised above it
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    // The whole screen is the skip button; it draws nothing but a thin frame tint.
    engine::GameObject* tap = engine::GameObject::Create("SkipArea", &root->GetTransform());
    engine::RectTransform& tapRect = engine::RectTransform::Ensure(*tap);
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas at any
    // resolution.
    tapRect.anchorMin = {0, 0};
    tapRect.anchorMax = {1, 1};
    tapRect.sizeDelta = {0, 0};
    auto* tint = tap->AddComponent<engine::Image>();
    tint->color = engine::Color(0.05f, 0.05f, 0.15f, 0.12f);
    auto* button = tap->AddComponent<engine::Button>();
    // The listener holds a reference that turns empty instead of a bare `this`, so a tap after the
    // component is destroyed does nothing.
    engine::Ref<DeathReplay> self(this);
    button->onClick.AddListener([self] {
        if (self) self->Skip();
    });
    // Below the HUD's top row (the progress bar, the settings and skip buttons).
    Caption(root, "Title", "REPLAY", -250, 44, engine::Color(1, 1, 1, 0.85f));
    Caption(root, "Cause", cause, -320, 84, engine::Color(1.0f, 0.82f, 0.25f, 1));
    Caption(root, "Skip", SKIP_TEXT, -390, 36, engine::Color(1, 1, 1, 0.8f));
    PlaceCamera();
}

void DeathReplay::PlaceCamera() {
    engine::Camera* main = engine::Camera::Main();
    // Without a main camera nothing is swapped, and `levelCamera` stays empty, so `Stop` has no
    // tag to restore.
    if (!main || replayed.samples.empty()) return;
    Vector3 from = replayed.samples.front().position;
    Vector3 to = replayed.samples.back().position;
    Vector3 low = from, high = from;
    for (const GhostSample& s : replayed.samples) {
        // Grows a box around all the poses, not just the two ends, so a jump's highest point is
        // included.
        low = Vector3(std::min(low.x, s.position.x), std::min(low.y, s.position.y),
                      std::min(low.z, s.position.z));
        high = Vector3(std::max(high.x, s.position.x), std::max(high.y, s.position.y),
                       std::max(high.z, s.position.z));
    }
    // Poses are at the feet, so the aim point is raised to the middle of the body.
    Vector3 centre = (low + high) * 0.5f + Vector3(0, 0.9f, 0);
    Vector3 travel(to.x - from.x, 0, to.z - from.z);
    // Less than 0.1 m of flat travel, such as a fall straight down, gives no usable direction, so
    // the level camera's heading is taken. If that is vertical too, nothing is left once its
    // height is dropped and +z stands in. Without these steps a zero vector would be normalized.
    if (travel.SqrMagnitude() < 0.01f) travel = main->GetTransform().Forward();
    travel.y = 0;
    if (travel.SqrMagnitude() < 1e-4f) travel = Vector3(0, 0, 1);
    travel = travel.Normalized();
    // From the side of the path, far enough back to hold its whole span and a little above,
    // so a fall shows the edge it left and the depth it reached.
    Vector3 side = Vector3::Cross(Vector3::Up(), travel).Normalized();
    float span = (high - low).Magnitude();
    // For a path 6 m along and 8 m down the span is 10, so the camera stands 13 m to the side, 3.9
    // m back against the travel and 4 m above the centre. Spans under about 3.6 m use the 6 m
    // minimum.
    float distance = std::max(6.0f, span * 1.1f + 2.0f);
    Vector3 eye = centre + side * distance + Vector3(0, 1.5f + span * 0.25f, 0) - travel * (distance * 0.3f);

    engine::GameObject* camera = engine::GameObject::Create("DeathReplayCamera");
    cameraObject = camera;
    camera->GetTransform().SetPositionAndRotation(eye, engine::Quaternion::LookRotation(centre - eye));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = main->fieldOfView;
    // The level's camera gives up the main role for as long as the replay draws.
    levelCamera = main;
    // The tag is saved before it is overwritten, as `Stop` puts it back. The level camera loses
    // the main tag before the new one gets it, so the two do not hold it together.
    levelCameraTag = main->GetGameObject().Tag();
    main->GetGameObject().SetTag("Untagged");
    camera->SetTag("MainCamera");
}
