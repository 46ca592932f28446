#pragma once
// Floating three-dimensional text over monsters, slots, lock buttons, the cauldron and the
// player's room, pooled: hidden labels are reused before new ones are made, a text is only
// rewritten when it changed, and labels behind the camera or beyond 30 units are not drawn.
#include <deque>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/lib/core/Singleton.h"

namespace engine {
class WorldLabel;
class Camera;
}  // namespace engine

class WorldLabelFollower : public engine::Component {
public:
    static constexpr float MAX_DISTANCE_SQR = 900;

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> cam;
    engine::Vector3 worldOffset;
    engine::Ref<engine::WorldLabel> tm;
    std::string lastText;

    void Setup(engine::GameObject* followTarget, const std::string& text, float size);
    void SetText(const std::string& text);
    const std::string& Text() const { return lastText; }
    void DoUpdate();
    void ResetForPool();
    // Shown and drawing (not culled).
    bool Visible() const;

    void Awake() override;
};

class WorldLabelManager : public Bramble::Singleton<WorldLabelManager> {
public:
    static constexpr float BASE_SIZE = 3;

    engine::TemplateRef labelTemplate;  // empty: a bare label object is made
    std::deque<engine::Ref<WorldLabelFollower>> pool;
    std::vector<engine::Ref<WorldLabelFollower>> active;

    WorldLabelFollower* ShowLabel(engine::GameObject* target, const std::string& text,
                                  engine::Vector3 offset = {}, float size = BASE_SIZE);
    void HideLabel(WorldLabelFollower* label);
    int Created() const { return created; }

    // The scene's manager, made on first use when the scene has none.
    static WorldLabelManager& Get();
    // Hides a label through the scene's manager, when both exist.
    static void Hide(engine::Ref<WorldLabelFollower>& label);

    void LateUpdate() override;

private:
    int created = 0;
};
