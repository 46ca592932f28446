/*
 * Keeps text labels placed over their targets and recycles them. ShowLabel takes a follower from
 * the pool or builds one, Setup binds and places it at once, and LateUpdate then moves each active
 * label until HideLabel resets it and returns it to the pool. Culling switches off only the text
 * component, never the label's object, because LateUpdate drops labels whose object is inactive
 * from the active list.
 */
#include "game/steal/WorldLabels.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "game/steal/ISmHud.h"

ISmHud* ISmHud::Find() {
    return engine::FindObjectOfType<ISmHud>();
}

void ISmHud::Toast(const std::string& message) {
    // Without a HUD in the scene the message is dropped, so callers needn't check for one.
    if (ISmHud* hud = Find()) hud->ShowToast(message);
}

void WorldLabelFollower::Awake() {
    tm = GetComponent<engine::WorldLabel>();
    if (!tm) tm = GetGameObject().AddComponent<engine::WorldLabel>();
}

void WorldLabelFollower::Setup(engine::GameObject* followTarget, const std::string& text, float size) {
    target = followTarget;
    cam = engine::Camera::Main();
    SetText(text);
    if (tm) tm->fontSize = size;
    GetGameObject().SetActive(true);
    // Places the label now instead of leaving it at its old position until the next LateUpdate.
    DoUpdate();
}

void WorldLabelFollower::SetText(const std::string& text) {
    if (text == lastText) return;
    lastText = text;
    if (tm) tm->text = text;
}

bool WorldLabelFollower::Visible() const {
    return GetGameObject().ActiveInHierarchy() && tm && tm->Enabled();
}

void WorldLabelFollower::DoUpdate() {
    if (!tm) return;
    if (!target) {
        tm->SetEnabled(false);
        return;
    }
    const engine::Vector3 p = target->GetTransform().Position() + worldOffset;
    if (!cam) cam = engine::Camera::Main();
    // Without a camera the label is placed and drawn with no culling.
    if (cam) {
        const engine::Transform& view = cam->GetTransform();
        const engine::Vector3 d = p - view.Position();
        // Both tests avoid a square root. A target 20 units straight ahead gives 400 and is drawn;
        // one at 31 gives 961, over 900, and is hidden. Exactly 30 still shows.
        if (engine::Vector3::Dot(d, view.Forward()) < 0 || d.SqrMagnitude() > MAX_DISTANCE_SQR) {
            tm->SetEnabled(false);
            return;
        }
    }
    GetTransform().SetPosition(p);
    tm->SetEnabled(true);
}

void WorldLabelFollower::ResetForPool() {
    target = nullptr;
    cam = nullptr;
    // Cleared together with the drawn text, so that SetText doesn't skip the write when the next
    // user asks for the same words.
    lastText.clear();
    if (tm) tm->text.clear();
    GetGameObject().SetActive(false);
}

WorldLabelManager& WorldLabelManager::Get() {
    if (WorldLabelManager* found = I()) return *found;
    return *engine::GameObject::Create("WorldLabelManager")->AddComponent<WorldLabelManager>();
}

void WorldLabelManager::Hide(engine::Ref<WorldLabelFollower>& label) {
    if (label) {
        // Uses I() rather than Get(), so hiding a label never creates a manager. The caller's
        // reference is cleared either way.
        if (WorldLabelManager* manager = I()) manager->HideLabel(label.get());
    }
    label = nullptr;
}

WorldLabelFollower* WorldLabelManager::ShowLabel(engine::GameObject* target, const std::string& text,
                                                 engine::Vector3 offset, float size) {
    WorldLabelFollower* label = nullptr;
    // Pool entries whose reference has become null are discarded until a live label turns up.
    while (!pool.empty() && !label) {
        label = pool.front().get();
        pool.pop_front();
    }
    if (!label) {
        engine::GameObject* go = labelTemplate ? engine::Instantiate(labelTemplate, &GetTransform())
                                               : engine::GameObject::Create("Label", &GetTransform());
        label = go->GetComponent<WorldLabelFollower>();
        if (!label) label = go->AddComponent<WorldLabelFollower>();
        ++created;
    }
    // Has to be set before Setup, which already positions the label with this offset.
    label->worldOffset = offset;
    label->Setup(target, text, size);
    active.push_back(label);
    return label;
}

void WorldLabelManager::HideLabel(WorldLabelFollower* label) {
    if (!label) return;
    for (auto it = active.begin(); it != active.end(); ++it) {
        if (it->get() == label) {
            active.erase(it);
            break;
        }
    }
    label->ResetForPool();
    pool.emplace_back(label);
}

void WorldLabelManager::LateUpdate() {
    // Runs backwards so that erasing an entry doesn't shift those still to be visited.
    for (int i = static_cast<int>(active.size()) - 1; i >= 0; --i) {
        WorldLabelFollower* label = active[static_cast<size_t>(i)].get();
        if (!label || !label->GetGameObject().ActiveInHierarchy()) {
            active.erase(active.begin() + i);
            continue;
        }
        label->DoUpdate();
    }
}
