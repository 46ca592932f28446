#pragma once
// A singleton base that makes its own instance on first use and keeps it across scene changes:
// `class Analytics : public Bramble::AutoCreateSingleton<Analytics>`.
//
// I() finds an existing instance or creates a root object named after the class with the
// component on it. Once the application quits or the instance is destroyed, I() gives null for
// the rest of the run: callers reached during teardown must not bring up a fresh instance that
// nothing would clean up.
//
// Derived classes that override Awake, OnDestroy or OnApplicationQuit must call the base
// version first. When the base Awake returns on a duplicate, its object is already marked for
// destruction (GetGameObject().IsBeingDestroyed()); skip further set-up then.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"

namespace Bramble {

template <class T>
class AutoCreateSingleton : public engine::Component {
public:
    // The instance, created when there is none; null once shutting down.
    static T* I();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Test-only: forgets the instance and the shutdown mark so one test cannot leave the class
    // unusable for the next. Game code never calls this.
    static void ResetForTesting();

private:
    static inline engine::Ref<T> instance;
    static inline bool shuttingDown = false;
};

template <class T>
T* AutoCreateSingleton<T>::I() {
    static_assert(std::is_base_of_v<AutoCreateSingleton<T>, T>, "T must derive from AutoCreateSingleton<T>");
    if (shuttingDown) return nullptr;
    if (!instance) {
        instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject* holder = engine::GameObject::Create(engine::ShortTypeName<T>());
            instance = holder->AddComponent<T>();
            engine::DontDestroyOnLoad(holder);
        }
    }
    return instance.get();
}

template <class T>
void AutoCreateSingleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (!instance) {
        instance = self;
        engine::DontDestroyOnLoad(&GetGameObject());
    } else if (instance.get() != self) {
        engine::Destroy(&GetGameObject());
    }
}

template <class T>
void AutoCreateSingleton<T>::OnDestroy() {
    // A duplicate cleaning itself up leaves the live instance usable.
    if (instance && instance.get() != static_cast<T*>(this)) return;
    shuttingDown = true;
}

template <class T>
void AutoCreateSingleton<T>::OnApplicationQuit() {
    shuttingDown = true;
}

template <class T>
void AutoCreateSingleton<T>::ResetForTesting() {
    instance.reset();
    shuttingDown = false;
}

}  // namespace Bramble
