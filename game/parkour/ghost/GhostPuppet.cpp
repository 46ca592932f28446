/*
 * Builds a copy of a character that is driven by recorded samples instead of a motor. Create
 * assembles the model, label and pose source under one root. From then on the owner calls Pose
 * with a sample, which moves the root and refreshes the animation state offered to the body, while
 * LateUpdate keeps the fade on the renderers.
 */
#include "game/parkour/ghost/GhostPuppet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldLabel.h"
#include "game/skins/CharacterSkin.h"

GhostPuppet* GhostPuppet::Create(const std::string& name, const std::vector<int>& skinIds,
                                 const std::string& text) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* puppet = root->AddComponent<GhostPuppet>();
    CharacterSkin* model = CharacterSkin::Create(skinIds, &root->GetTransform(), true);
    // Destroying the root takes the half-built puppet with it, so callers must be ready for a null
    // result.
    if (!model) {
        engine::Destroy(root);
        return nullptr;
    }
    // A pet would wander off on its own; the puppet is the character alone.
    model->DestroyPet();
    puppet->body = root->GetComponentInChildren<engine::PrimitiveCharacter>();
    if (puppet->body) puppet->body->SetPoseSource(puppet);
    engine::GameObject* labelObject = engine::GameObject::Create("Label", &root->GetTransform());
    labelObject->GetTransform().SetLocalPosition({0, LABEL_HEIGHT, 0});
    puppet->label = labelObject->AddComponent<engine::WorldLabel>();
    puppet->label->fontSize = 2.4f;
    puppet->label->color = engine::Color(0.85f, 0.95f, 1.0f, 0.95f);
    puppet->label->bold = true;
    puppet->SetLabel(text);
    puppet->StripColliders();
    return puppet;
}

void GhostPuppet::StripColliders() {
    // Create calls this last, so colliders that came with the model are covered too.
    for (engine::Collider* c : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        engine::DestroyImmediate(c);
}

void GhostPuppet::SetLabel(const std::string& text) {
    if (!label) return;
    label->text = text;
    label->GetGameObject().SetActive(!text.empty());
}

void GhostPuppet::Pose(const GhostSample& sample, const std::vector<std::string>& states) {
    GetTransform().SetPositionAndRotation(sample.position, engine::Quaternion::Euler(0, sample.yaw, 0));
    // An index beyond the list falls back to Idle instead of reading out of range.
    const std::string& name = sample.state < states.size() ? states[sample.state] : std::string("Idle");
    float now = engine::Time::GetTime();
    if (state.stateName != name) {
        state.stateName = name;
        stateStart = now;
    }
    // Counts seconds since the state's name last changed: a change at 12.0 posed again at 12.5
    // gives 0.5. Repeated samples of one state therefore continue its animation.
    state.normalizedTime = now - stateStart;
    state.speed = sample.speed;
}

void GhostPuppet::SetVisible(bool shown) {
    if (visible == shown) return;
    visible = shown;
    // Only the children are switched; the root stays active, so the puppet can still be posed
    // while hidden.
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(shown);
}

void GhostPuppet::LateUpdate() {
    // Parts are built by the model after it wakes and again on a skin change; fading them every
    // frame keeps every part see-through without tracking when they appear.
    static const int FADE_ID = engine::MaterialPropertyBlock::PropertyToID(engine::PROPERTY_FADE);
    engine::MaterialPropertyBlock block;
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        // Starting from the renderer's own block keeps its other properties when the fade is
        // written back.
        r->GetPropertyBlock(block);
        if (block.GetFloat(FADE_ID) == fade && r->HasPropertyBlock()) continue;
        block.SetFloat(FADE_ID, fade);
        r->SetPropertyBlock(block);
    }
}
