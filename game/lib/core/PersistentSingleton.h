#pragma once
// A singleton base that survives scene changes and is set up once through Init():
//
//   class Wallet : public Bramble::PersistentSingleton<Wallet> {
//   public:
//       void Init() override { ... }
//   };
//
// The base is abstract: T implements ICanInit's Init(), which runs once when the instance is
// stored or first reached through I(), and again for the next instance after this one is
// destroyed. The instance's object is moved to the root and kept across scene loads; a second
// component of the class destroys its own object without a word.
//
// Derived classes that override Awake or OnDestroy must call the base version first. When the
// base Awake returns on a duplicate, its object is already marked for destruction
// (GetGameObject().IsBeingDestroyed()); skip further set-up then.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/lib/core/ICanInit.h"

namespace Bramble {

template <class T>
class PersistentSingleton : public engine::Component, public ICanInit {
public:
    // The stored instance, without searching; null when none is stored.
    static T* IRaw();
    // The stored instance, or the first active one in the loaded scenes, initialised; null when
    // there is none.
    static T* I();
    // Runs Init() on the stored instance unless that already happened.
    static void CheckAndInit();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<T> _instance;
    static inline bool initialized = false;
};

template <class T>
T* PersistentSingleton<T>::IRaw() {
    return _instance.get();
}

template <class T>
T* PersistentSingleton<T>::I() {
    static_assert(std::is_base_of_v<PersistentSingleton<T>, T>, "T must derive from PersistentSingleton<T>");
    if (!_instance) _instance = engine::FindObjectOfType<T>();
    CheckAndInit();
    return _instance.get();
}

template <class T>
void PersistentSingleton<T>::CheckAndInit() {
    if (initialized || !_instance) return;
    initialized = true;
    static_cast<ICanInit*>(_instance.get())->Init();
}

template <class T>
void PersistentSingleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (_instance && _instance.get() != self) {
        engine::Destroy(&GetGameObject());
        return;
    }
    _instance = self;
    // Only root objects can be kept across loads.
    GetTransform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&GetGameObject());
    CheckAndInit();
}

template <class T>
void PersistentSingleton<T>::OnDestroy() {
    // A duplicate cleaning itself up says nothing about the live instance, which stays set up.
    if (_instance && _instance.get() != static_cast<T*>(this)) return;
    initialized = false;
}

}  // namespace Bramble
