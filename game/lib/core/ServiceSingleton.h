#pragma once
// The service layer's singleton base: `class AdsManager : public service_base::Singleton<AdsManager>`.
//
// The first instance is kept across scene changes. Instance() finds one when none is stored and
// warns when the scene has none; a second component of the class warns and destroys its own
// scene object. Callers check Instance() for null.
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

namespace service_base {

template <class T>
class Singleton : public engine::Component {
public:
    // The stored instance, or the first active one in the loaded scenes; null (with a warning)
    // when there is none.
    static T* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<T> instance;
};

template <class T>
T* Singleton<T>::Instance() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from service_base::Singleton<T>");
    if (!instance) {
        instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::Log::Warning("[SINGLETON] The class " + engine::FullTypeName<T>() +
                                 " could not be found in the scene!");
            return nullptr;
        }
    }
    return instance.get();
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (!instance) {
        instance = self;
        engine::DontDestroyOnLoad(&GetGameObject());
    } else if (instance.get() != self) {
        engine::Log::Warning("[SINGLETON] There is more than one instance of class " +
                             engine::FullTypeName<T>() + " in the scene!");
        engine::Destroy(&GetGameObject());
    }
}

template <class T>
void Singleton<T>::OnDestroy() {
    // The next Instance() searches again.
    instance.reset();
}

}  // namespace service_base
