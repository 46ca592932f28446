#pragma once
// A rock that falls under physics while its section is active and is put back where it was
// placed every `resetTime`.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/parkour/obstacles/Obj_Tweener.h"

namespace Bramble {
class DisposableSequence;
}
namespace engine {
class InterpolatedTransform;
class Rigidbody;
}  // namespace engine

class Obj_FallingRock : public Obj_Tweener {
public:
    float resetTime = 5;  // s between returns to the starting pose (the first one too)

    Obj_FallingRock();
    ~Obj_FallingRock() override;
    // Every rock that exists, active or not, oldest first: a look for rocks near a character
    // without walking the scene's thousands of objects.
    static const std::vector<Obj_FallingRock*>& All();

    void CreateTween() override;
    void DOKill() override;

    void Awake() override;

private:
    void ResetPose();

    engine::Rigidbody* rb = nullptr;
    engine::Vector3 initPos;
    engine::Quaternion initRot;
    std::shared_ptr<Bramble::DisposableSequence> resetHandle;
    engine::Ref<engine::InterpolatedTransform> drawn;
};
