#pragma once
// A scene-bound singleton base: `class GameManager : public Bramble::Singleton<GameManager>`.
//
// The instance belongs to its scene: a scene change destroys it and `I()` finds the one the new
// scene brings. A second component of the class destroys its own scene object and logs an error.
//
// Derived classes that override Awake or OnDestroy must call the base version first. When the
// base Awake returns on a duplicate, its object is already marked for destruction
// (GetGameObject().IsBeingDestroyed()); skip further set-up then.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"

namespace Bramble {

template <class T>
class Singleton : public engine::Component {
public:
    // The stored instance, or the first active one in the loaded scenes; null when there is none.
    static T* I();

    void Awake() override;

private:
    // A Ref, so an instance destroyed with its scene reads as absent.
    static inline engine::Ref<T> _instance;
};

template <class T>
T* Singleton<T>::I() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    if (!_instance) _instance = engine::FindObjectOfType<T>();
    return _instance.get();
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (_instance && _instance.get() != self) {
        engine::Destroy(&GetGameObject());
        engine::Log::Error("2 instances of " + engine::ShortTypeName<T>() + " destroy 1");
        return;
    }
    _instance = self;
}

}  // namespace Bramble
