#pragma once
// A platform that fades away and back in an endless loop while its section is active; it is
// solid exactly while its fade is above `disableOnFade`.
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenSequence.h"
#include "game/parkour/obstacles/Obj_Tweener.h"

class InstanceColor;
namespace engine {
class Collider;
}

class Obj_DoFade : public Obj_Tweener {
public:
    float fadeOutTime = 1;        // s from solid to gone
    float fadeOutDelay = 1;       // s gone
    float fadeInTime = 1;         // s from gone to solid
    float fadeInDelay = 1;        // s solid before the next fade
    float disableOnFade = 0.25f;  // fade at or below which the platform lets characters through
    engine::Ease ease = engine::Ease::Linear;

    void CreateTween() override;
    void DOKill() override;

    // The fade now, 0 gone .. 1 solid.
    float Fade() const;

    void Awake() override;

private:
    void SetFade(float value);

    InstanceColor* instanceColor = nullptr;
    engine::Collider* col = nullptr;
    std::shared_ptr<engine::TweenSequence> sequence;
};
