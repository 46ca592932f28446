#pragma once
// Finding and calling event handlers on game objects. A handler is an active and enabled
// component that implements the handler interface. Calls work on a snapshot of the object's
// components, and skip any that a previous handler destroyed or disabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    template <class Handler>
    static bool HasHandler(const GameObject& object) {
        for (const auto& c : object.Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
        }
        return false;
    }

    // The object itself or its nearest ancestor that has a Handler; null when none has.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* object) {
        for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
            if (HasHandler<Handler>(t->GetGameObject())) return &t->GetGameObject();
        }
        return nullptr;
    }

    // Calls fn(handler) on every Handler of the object; false when it has none.
    template <class Handler, class Fn>
    static bool Execute(GameObject* object, Fn&& fn) {
        if (!object) return false;
        std::vector<Ref<Component>> targets;
        for (const auto& c : object->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
        }
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            fn(*dynamic_cast<Handler*>(c));
        }
        return !targets.empty();
    }
};

}  // namespace engine
