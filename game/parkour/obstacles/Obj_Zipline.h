#pragma once
// A zipline: a character entering the zone hangs from the free handle and rides it along the
// line. One rider starts at a time, at most one every HANDLE_RESPAWN_TIME; the ridden handle is
// the rider's until the ride is over, and a fresh copy appears at the start. The copies are made
// when the zipline wakes and ridden handles come back hidden to wait for their turn, so rides in
// play build nothing (a copy is made only when every kept handle is still out on the line).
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
    // Copies of the handle made on waking: one out on the line and one coming back cover a ride
    // of up to two respawn times after the next one appears.
    static constexpr int SPARE_HANDLES = 2;
    static constexpr size_t RIDERS_ROOM = 4;  // riders on the line at once before the list grows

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

    // A ridden handle back from its ride: hidden and kept for a later rider (one that is not
    // this line's goes as it would without a zipline).
    void ReleaseHandle(engine::GameObject& ridden) override;

    bool IsRiding(const CharacterMotor& motor) const;
    engine::GameObject* FreeHandle() const { return freeHandle.get(); }
    // Handles waiting hidden for their turn.
    int SpareCount() const;

    void Awake() override;
    void OnEnter(CharacterMotor& motor) override;
    void OnStay(CharacterMotor& motor) override;
    void OnExit(CharacterMotor& motor) override;

private:
    void RespawnHandle();
    void StopRiding(const CharacterMotor* motor);
    void PrepareSpares();
    // A hidden copy of `handle` at the start of the line, or null without a handle to copy.
    engine::GameObject* CopyHandle();

    engine::Ref<engine::GameObject> freeHandle;  // ready for the next rider; empty while one starts
    engine::Collider* zone = nullptr;
    std::vector<engine::Ref<CharacterMotor>> running;
    std::vector<engine::Ref<engine::GameObject>> spares;  // hidden, ready to be the next handle
    bool sparesMade = false;
};
