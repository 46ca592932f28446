/*
 * Builds, replaces and moves the home scene's preview character. Start creates it and hides it;
 * MoveBySkinPopup shows it and starts three tweens towards a point, or hides it again. The tweens
 * act on the current model's transform, so StopMoving runs before a new move, before the model is
 * replaced and when the manager is destroyed.
 */
#include "game/ui/home/HomeManager.h"

#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/data/RefData.h"
#include "game/services/AudioManager.h"

void HomeManager::Start() {
    CreateCharacter();
    if (currentChar) currentChar->GetGameObject().SetActive(false);
    if (const RefData* ref = RefData::I()) AudioManager::PlayAsMusic(ref->audio.homeMusic);
}

void HomeManager::OnDestroy() {
    StopMoving();
}

void HomeManager::CreateCharacter(std::optional<std::vector<int>> allSkinId) {
    CharacterSkin* old = currentChar.get();
    if (allSkinId && !allSkinId->empty() && old) {
        auto shown = old->ids.find(SkinType::Character);
        // The first id is taken as the Character kind, so the list must be in kind order. Without
        // ids this shortcut is skipped and a new model is built.
        if (shown != old->ids.end() && shown->second == (*allSkinId)[0]) {
            old->ChangeSubParts(allSkinId, false);
            return;
        }
    }
    CharacterSkin* made = CharacterSkin::Create(allSkinId, nullptr, false);
    // The old preview stays in place when creation fails, as nothing has been removed yet.
    if (!made) return;
    if (old) {
        engine::Transform& from = old->GetTransform();
        engine::Transform& to = made->GetTransform();
        to.SetPositionAndRotation(from.Position(), from.Rotation());
        to.SetLocalScale(from.LocalScale());
        // Keeps a hidden preview hidden across the swap.
        made->GetGameObject().SetActive(old->GetGameObject().ActiveSelf());
        StopMoving();
        old->DestroyPet();
        engine::Destroy(&old->GetGameObject());
    }
    currentChar = made;
    made->ChangeSubParts(allSkinId, false);
}

void HomeManager::MoveBySkinPopup(std::optional<SkinType> kind) {
    // A near-zero offset counts as not yet computed, so a call without a main camera leaves it for
    // the next one. Once set it is kept, even if the screen width changes later. A 1920-pixel
    // width samples the world x at pixel 480.
    if (offset.SqrMagnitude() < 1e-10f) {
        if (engine::Camera* camera = engine::Camera::Main()) {
            float x = std::floor(engine::Device::ScreenWidth() / 4.0f);
            offset.x = camera->ScreenToWorldPoint({x, 0, camera->nearClipPlane}).x;
        }
    }
    StopMoving();
    CharacterSkin* preview = currentChar.get();
    if (!preview) return;
    if (!kind) {
        preview->GetGameObject().SetActive(false);
        return;
    }
    preview->GetGameObject().SetActive(true);
    // A kind beyond the list gives no point: the preview is shown but stays where it is.
    engine::GameObject* point = myCharacterShowoffPoints.Count() > static_cast<int>(*kind)
                                    ? myCharacterShowoffPoints[*kind].get()
                                    : nullptr;
    if (!point) return;
    engine::Transform& t = preview->GetTransform();
    engine::GameObject* link = &preview->GetGameObject();
    moveCharTweens[0] =
        engine::Tweens::Move(t, point->GetTransform().Position() + offset, MOVE_TIME)->SetLink(link);
    moveCharTweens[1] =
        engine::Tweens::RotateQuaternion(t, point->GetTransform().Rotation(), MOVE_TIME)->SetLink(link);
    moveCharTweens[2] =
        engine::Tweens::Scale(t, point->GetTransform().LocalScale(), MOVE_TIME)->SetLink(link);
}

void HomeManager::StopMoving() {
    for (engine::TweenPtr& tween : moveCharTweens) {
        if (tween) tween->Kill();
        // Emptying the slot makes a repeated call harmless.
        tween.reset();
    }
}
