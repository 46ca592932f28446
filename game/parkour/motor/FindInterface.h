#pragma once
// The first component of an object that implements an interface, with the component kept in
// `host` so callers can tell later whether it still exists.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

template <class I>
I* FindInterface(engine::GameObject& object, engine::Ref<engine::Component>& host) {
    for (const auto& c : object.Components()) {
        if (auto* found = dynamic_cast<I*>(c.get())) {
            host = c.get();
            return found;
        }
    }
    host.reset();
    return nullptr;
}
