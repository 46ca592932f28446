#pragma once
// A zipline: a character entering the zone hangs from the free handle and rides it along the
// line. One rider starts at a time, at most one every HANDLE_RESPAWN_TIME; the ridden handle is
// the rider's (the motor destroys it after the ride) and a fresh copy appears at the start.
//
// The motor's zipline sequence runs DOMove as its ride step:
//   co_await zipline.DOMove(&handle, this);
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/seq/Sequence.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/IStayableObj.h"
#include "game/parkour/motor/IZipline.h"

namespace engine {
class Collider;
}

class Obj_Zipline : public engine::Component, public IStayableObj, public IZipline {
public:
    static constexpr float HANDLE_RESPAWN_TIME = 2;  // s from a ride's start to the next handle

    engine::Ref<engine::GameObject> line;    // the line; its local y scale is the line's length, m
    engine::Ref<engine::GameObject> handle;  // the current handle, a child of the zipline
    float speed = 10;                        // ride speed along the line, m/s

    // The ride: moves the handle along its local z axis to the line's length at `speed` and
    // keeps the character at its starting offset from the handle; ends when the handle arrives
    // (or is gone), and the motor then no longer counts as riding.
    engine::Sequence DOMove(engine::Transform* movingHandle, CharacterMotor* motor);
    engine::Sequence DOMove(engine::Transform& movingHandle, CharacterMotor& motor) override {
        return DOMove(&movingHandle, &motor);
    }

    bool IsRiding(const CharacterMotor& motor) const;
    engine::GameObject* FreeHandle() const { return freeHandle.get(); }

    void Awake() override;
    void OnEnter(CharacterMotor& motor) override;
    void OnStay(CharacterMotor& motor) override;
    void OnExit(CharacterMotor& motor) override;

private:
    void RespawnHandle();
    void StopRiding(const CharacterMotor* motor);

    engine::Ref<engine::GameObject> freeHandle;  // ready for the next rider; empty while one starts
    engine::Collider* zone = nullptr;
    std::vector<engine::Ref<CharacterMotor>> running;
};
