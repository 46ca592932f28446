#pragma once
// A plank that breaks at any touch: it disappears and falls apart into cube-like pieces along
// its length (one per x-width of its z length), then comes back after `recoveryTime`. The
// pieces are made when the plank starts and hidden between breaks, so a break in play builds
// nothing (a plank broken before it started, or rescaled since, makes its pieces then).
#include <memory>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/parkour/motor/IInteractableObj.h"

namespace Bramble {
class DisposableSequence;
}
namespace engine {
class Collider;
}  // namespace engine

class Obj_Breakable : public engine::Component, public IInteractableObj {
public:
    // Pieces beyond this many are not made (a plank far longer than it is wide).
    static constexpr int MAX_PIECES = 256;

    engine::TemplateRef breakPiece;  // one piece, a unit cube in the plank's space
    float recoveryTime = 5;          // s until the plank is whole again

    // The number of pieces a plank of these local scales breaks into.
    static int PieceCount(float xScale, float zScale);

    bool IsBroken() const { return broken; }
    const std::vector<engine::Ref<engine::GameObject>>& Pieces() const { return pieces; }

    void Awake() override;
    void Start() override;
    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;

private:
    void Break();
    void Recover();
    // A piece placed as piece `i` of `n` along the plank, `ratio` long in the plank's space.
    static void Place(engine::GameObject& piece, int i, int n, float ratio);

    engine::Component* rend = nullptr;  // the MeshRenderer
    engine::Collider* col = nullptr;
    std::vector<engine::Ref<engine::GameObject>> pieces;  // the pieces of the break under way
    std::vector<engine::Ref<engine::GameObject>> kept;    // made at Start, hidden when whole
    bool broken = false;
};
