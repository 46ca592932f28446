#pragma once
// A behaviour attached to a game object. The engine calls its hooks in a fixed order:
//   Awake     when it is created on an active object (or when the object first becomes active)
//   OnEnable  each time it becomes active and enabled;   OnDisable  the reverse
//   Start     once, before its first Update
//   Update / LateUpdate each frame, FixedUpdate each simulation step (60 Hz, Time.h)
//   OnDestroy when it or its object is destroyed
// Only components that override a per-frame hook are stepped for it. Do not call the base
// versions of Update, LateUpdate or FixedUpdate: the base version is how the engine learns
// that a class does not use the hook.
#include <string>

#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ControllerHit;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the sequence on this component (at once, up to its first wait). It ends with this
    // component and when the object is deactivated. On an inactive object nothing starts.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Physics callbacks, called by the physics world.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerHit&) {}

    // Lifecycle hooks; public so the engine and tests can drive them, but game code leaves that
    // to the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called once on every component when the application quits.
    virtual void OnApplicationQuit() {}

    enum Hook : unsigned { UPDATE = 1, LATE_UPDATE = 2, FIXED_UPDATE = 4 };
    bool UsesHook(Hook h) const { return (hooks_ & h) != 0; }

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;   // OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;  // in the Runtime's list of components waiting for Start
    bool destroying_ = false;
    unsigned hooks_ = UPDATE | LATE_UPDATE | FIXED_UPDATE;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
