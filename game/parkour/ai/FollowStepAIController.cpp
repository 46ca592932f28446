// Sections: routes | motor events | steering | stuck test | internals.
#include "game/parkour/ai/FollowStepAIController.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/parkour/ai/AIBehavior.h"
#include "game/parkour/ai/IRunnerCheckpoint.h"
#include "game/parkour/ai/IRunnerLevel.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/FindInterface.h"
#include "game/parkour/motor/ICheckpoint.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The unit direction of `d`, or zero when it is too short to have one.
Vector2 UnitOr0(Vector2 d) {
    float length = d.Magnitude();
    return length > FollowStepAIController::MIN_DIRECTION ? d / length : Vector2();
}

Vector2 XZ(const Vector3& v) {
    return {v.x, v.z};
}

}  // namespace

// ---- routes --------------------------------------------------------------------------------

FollowStepAIController::FollowStepAIController() {
    // Each checkpoint hands the runner a route by name; copying one in must not grow the string.
    routeName.reserve(ROUTE_NAME_ROOM);
}

void FollowStepAIController::ForgetRun() {
    currFootprintIndex = 0;
    cpTrans.reset();
    footprints = nullptr;
    oldPos = Vector3::Zero();
    stuckTime = 0;
    route.reset();
    routeName.clear();
    routeIndex = -1;
}

void FollowStepAIController::NewFootprints(engine::Component* cp) {
    if (!cp) cp = CurrentCheckpoint();
    auto* source = dynamic_cast<IRunnerCheckpoint*>(cp);
    if (!source) return;
    const std::string& name = source->GetAIBehavior();
    cpTrans = &cp->GetGameObject();
    route.reset();
    footprints = nullptr;
    routeName = name;
    routeIndex = source->LastAIBehaviorIdx();
    if (!name.empty()) {
        std::vector<std::string> errors;
        route = engine::Assets::TryLoad<AIBehavior>(name, errors);
        if (!route) engine::Log::Warning("Runner route " + name + " could not be read; the runner waits");
    }
    if (route) footprints = &route->footprints;
    currFootprintIndex = 0;
}

bool FollowStepAIController::IsFarFromPlayer(engine::Component* currCP) {
    auto* checkpoint = dynamic_cast<ICheckpoint*>(currCP);
    IRunnerLevel* level = Level();
    if (!checkpoint || !level) return false;
    int player = level->CurrCheckpointIdx();
    int runner = checkpoint->Index();
    if (runner > player + 1) {
        Remove(REMOVED_AHEAD);
        return true;
    }
    if (runner < player) {
        ICheckpoint* target = level->PlayerCheckpoint();
        CharacterMotor* m = Motor();
        if (!target || !m) return false;
        stuckTime = 0;
        m->GoToCheckpoint(*target);
        return true;
    }
    return false;
}

int FollowStepAIController::CheckpointIndex() const {
    if (!cpTrans) return -1;
    engine::Ref<engine::Component> host;
    ICheckpoint* cp = FindInterface<ICheckpoint>(*cpTrans, host);
    return cp ? cp->Index() : -1;
}

// ---- motor events --------------------------------------------------------------------------

void FollowStepAIController::OnReachCheckpoint(bool) {
    engine::Component* current = CurrentCheckpoint();
    if (!IsFarFromPlayer(current)) NewFootprints(current);
}

void FollowStepAIController::OnDie(const std::string& why, bool canRevive) {
    BaseAIController::OnDie(why, canRevive);
    footprints = nullptr;
    route.reset();
    stuckTime = 0;
    if (canRevive) IsFarFromPlayer(CurrentCheckpoint());
}

// ---- steering ------------------------------------------------------------------------------

void FollowStepAIController::FixedUpdate() {
    if (!footprints || !cpTrans || !Motor()) return;
    Steer(engine::Time::DeltaTime());
}

void FollowStepAIController::Steer(float dt) {
    CharacterMotor& m = *Motor();
    const int count = static_cast<int>(footprints->size());
    if (currFootprintIndex >= count) {
        RunPastTheEnd();
        return;
    }
    Vector3 position = GetTransform().Position();
    Vector2 d = XZ(FootprintPos(currFootprintIndex) - position);
    float dist = d.Magnitude();
    if (dist > m.MoveSpeed() * dt) {
        Vector2 unit = d / dist;
        SetInput(unit, m.IsClimbing() ? 1.0f : unit.y);
    } else if ((*footprints)[currFootprintIndex].isJump) {
        SetInput(d, 0);
        // A refused jump (in the air, locked) is asked for again next step from the same spot.
        if (m.RequestJump()) {
            ++currFootprintIndex;
            if (currFootprintIndex < count)
                SetInput(UnitOr0(XZ(FootprintPos(currFootprintIndex) - position)), 1);
        }
    } else {
        ++currFootprintIndex;  // a walk point reached; the input holds for this step
    }
    StuckTest(dt);
}

void FollowStepAIController::RunPastTheEnd() {
    IRunnerLevel* level = Level();
    if (level && !level->CanRevive()) {
        // Where the dead stay dead the route ends where the runner should wait.
        Stop();
        return;
    }
    const int count = static_cast<int>(footprints->size());
    // Straight on along the last leg. A route of one footprint has no last leg: it runs on
    // along the line from its checkpoint to that footprint, or the checkpoint's facing.
    Vector3 from = count >= 2 ? FootprintPos(count - 2) : cpTrans->GetTransform().Position();
    Vector2 direction = UnitOr0(XZ(FootprintPos(count - 1) - from));
    if (count < 2 && direction.SqrMagnitude() == 0)
        direction = UnitOr0(XZ(cpTrans->GetTransform().Forward()));
    SetInput(direction, 1);
}

// ---- stuck test ----------------------------------------------------------------------------

void FollowStepAIController::StuckTest(float dt) {
    Vector3 position = GetTransform().Position();
    CharacterMotor* m = Motor();
    // Held by a move of the motor's own (dying and recovering, a zipline's hang, a ladder's top
    // exit, the victory) a runner stands still without being stuck: a runner sent up to the
    // player's checkpoint from its death would otherwise always leave before it recovered.
    bool held = m && (m->IsDead() || m->LockUpdate());
    if (!held && (position - oldPos).SqrMagnitude() < STILL_SQR_DISTANCE) {
        stuckTime += dt;
        if (stuckTime > STUCK_TIME) {
            oldPos = position;
            Remove(REMOVED_STUCK);
            return;
        }
    } else {
        stuckTime = 0;
    }
    oldPos = position;
}

// ---- internals -----------------------------------------------------------------------------

engine::Component* FollowStepAIController::CurrentCheckpoint() {
    CharacterMotor* m = Motor();
    return m ? dynamic_cast<engine::Component*>(m->CurrCP()) : nullptr;
}

Vector3 FollowStepAIController::FootprintPos(int index) const {
    return (*footprints)[static_cast<size_t>(index)].GetPos(cpTrans->GetTransform());
}
