#pragma once
// A see-through copy of a character that is only ever placed, never simulated: the dressed
// model of a recorded run (or of the last seconds before a death), with an optional label over
// its head. It has no collider and no motor, so it never blocks, pushes or sets off anything.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ICharacterPoseSource.h"
#include "game/parkour/ghost/GhostRun.h"

namespace engine {
class PrimitiveCharacter;
class WorldLabel;
}  // namespace engine

class GhostPuppet : public engine::Component, public engine::ICharacterPoseSource {
public:
    static constexpr float LABEL_HEIGHT = 2.3f;  // m above the feet

    float fade = 0.45f;  // 0 invisible .. 1 solid

    // A puppet wearing `skinIds` at the scene root; `label` empty shows none. Null when the
    // model cannot be made (logged by the skin code).
    static GhostPuppet* Create(const std::string& name, const std::vector<int>& skinIds,
                               const std::string& label);

    // Puts the model at the pose of `sample`, states named by `states`.
    void Pose(const GhostSample& sample, const std::vector<std::string>& states);
    void SetVisible(bool visible);
    bool Visible() const { return visible; }
    void SetLabel(const std::string& text);

    // The model poses itself from the recorded state, not from an animator.
    engine::CharacterAnimState GetCharacterAnimState() const override { return state; }
    void LateUpdate() override;

private:
    void StripColliders();
    engine::Ref<engine::PrimitiveCharacter> body;
    engine::Ref<engine::WorldLabel> label;
    bool visible = true;
    engine::CharacterAnimState state{"Idle", 0, 0};
    float stateStart = 0;  // game time the current state began
};
