#include "game/parkour/obstacles/Obj_Zipline.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/lib/core/ExtensionMethods.h"
#include "game/parkour/obstacles/ObstacleMoves.h"

void Obj_Zipline::Awake() {
    freeHandle = handle;
    zone = GetComponent<engine::Collider>();
    running.reserve(RIDERS_ROOM);
    PrepareSpares();
}

void Obj_Zipline::PrepareSpares() {
    // Awake may come again once the fields are set (a zipline made in code): the copies are
    // made once, from the first handle there is.
    if (sparesMade || !handle) return;
    sparesMade = true;
    // The ride draws its handle between steps; the copies carry that from here on.
    if (!handle->GetComponent<engine::InterpolatedTransform>())
        handle->AddComponent<engine::InterpolatedTransform>();
    spares.reserve(SPARE_HANDLES + 1);
    for (int i = 0; i < SPARE_HANDLES; ++i) {
        if (engine::GameObject* copy = CopyHandle()) spares.emplace_back(copy);
    }
}

engine::GameObject* Obj_Zipline::CopyHandle() {
    if (!handle) return nullptr;
    engine::GameObject* copy =
        engine::Instantiate(*handle, GetTransform().Position(), GetTransform().Rotation(), &GetTransform());
    copy->SetName("Handle");
    copy->SetActive(false);
    return copy;
}

int Obj_Zipline::SpareCount() const {
    return static_cast<int>(std::count_if(spares.begin(), spares.end(),
                                          [](const engine::Ref<engine::GameObject>& s) { return bool(s); }));
}

bool Obj_Zipline::IsRiding(const CharacterMotor& motor) const {
    return std::any_of(running.begin(), running.end(),
                       [&](const engine::Ref<CharacterMotor>& m) { return m.get() == &motor; });
}

void Obj_Zipline::StopRiding(const CharacterMotor* motor) {
    // Riders destroyed mid-ride read as empty and go too.
    std::erase_if(running, [&](const engine::Ref<CharacterMotor>& m) { return !m || m.get() == motor; });
}

void Obj_Zipline::OnEnter(CharacterMotor& motor) {
    if (!freeHandle || IsRiding(motor)) return;
    StopRiding(nullptr);
    engine::GameObject* ridden = freeHandle.get();
    running.emplace_back(&motor);
    if (!ObstacleMoves::DoZipline(motor, *this, ridden->GetTransform())) {
        engine::Log::Warning("Obj_Zipline: no zipline move for " + motor.Name());
        StopRiding(&motor);
        return;
    }
    freeHandle.reset();
    if (zone) zone->SetEnabled(false);
    Bramble::ExtensionMethods::Delay(this, HANDLE_RESPAWN_TIME, [this] { RespawnHandle(); });
}

void Obj_Zipline::OnStay(CharacterMotor&) {}

void Obj_Zipline::OnExit(CharacterMotor&) {}

void Obj_Zipline::RespawnHandle() {
    // Spares destroyed from outside read as empty and go.
    std::erase_if(spares, [](const engine::Ref<engine::GameObject>& s) { return !s; });
    engine::GameObject* next = nullptr;
    if (!spares.empty()) {
        next = spares.front().get();
        spares.erase(spares.begin());
    } else {
        next = CopyHandle();  // every kept handle is still out on the line
    }
    if (next) {
        // At the start of the line, as a fresh copy would be.
        next->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
        next->SetActive(true);
        handle = next;
        freeHandle = next;
    } else {
        // The ridden handle went before its copy was made: the line stays without a handle.
        engine::Log::Warning("Obj_Zipline: no handle to copy on " + Name());
    }
    if (zone) zone->SetEnabled(true);
}

void Obj_Zipline::ReleaseHandle(engine::GameObject& ridden) {
    const bool ours = ridden.GetTransform().Parent() == &GetTransform() && &ridden != freeHandle.get();
    if (!ours) {
        IZipline::ReleaseHandle(ridden);
        return;
    }
    ridden.SetActive(false);
    spares.emplace_back(&ridden);
}

engine::Sequence Obj_Zipline::DOMove(engine::Transform* movingHandle, CharacterMotor* motor) {
    // Everything the ride touches is held weakly: the zipline, the handle or the rider may be
    // destroyed while it runs.
    engine::Ref<Obj_Zipline> self(this);
    engine::Ref<CharacterMotor> rider(motor);
    engine::Ref<engine::GameObject> handleObject(movingHandle ? &movingHandle->GetGameObject() : nullptr);
    if (handleObject && rider) {
        engine::Vector3 offset = rider->GetTransform().Position() - movingHandle->Position();
        float length = line ? line->GetTransform().LocalScale().y : 0;
        if (speed > 0) {
            // The ride carries a character: it moves in the simulation's steps, and the handle is
            // drawn between them as the rider is.
            if (!handleObject->GetComponent<engine::InterpolatedTransform>())
                handleObject->AddComponent<engine::InterpolatedTransform>();
            auto move = engine::Tweens::LocalMoveZ(*movingHandle, length, speed);
            move->SetSpeedBased()
                ->SetEase(engine::Ease::Linear)
                ->SetFixedStep()
                ->OnUpdate([rider, handleObject, offset] {
                    if (rider && handleObject)
                        rider->GetTransform().SetPosition(handleObject->GetTransform().Position() + offset);
                });
            co_await move->WaitForCompletion();
        } else {
            engine::Log::Warning("Obj_Zipline: speed must be positive on " + Name());
        }
    }
    if (self) self->StopRiding(motor);
}
