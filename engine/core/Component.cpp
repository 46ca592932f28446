/*
 * Forwards a component's queries to its game object and its sequences to the scheduler, and turns
 * changes of the enabled flag into paired OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/seq/SequenceScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; GameObject::Activate reads it when the object
    // wakes.
    if (!gameObject_->ActiveInHierarchy()) return;
    if (enabled && !enableSent_) {
        // Set before the hook runs, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableSent_ = true;
        Runtime::I().QueueStart(this);
        OnEnable();
    } else if (!enabled && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

// Runs only where no override hides it, and clears its bit: hooks_ goes from 7 to 6, and
// UsesHook(UPDATE) turns false.
void Component::Update() {
    hooks_ &= ~UPDATE;
}
void Component::LateUpdate() {
    hooks_ &= ~LATE_UPDATE;
}
void Component::FixedUpdate() {
    hooks_ &= ~FIXED_UPDATE;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return SequenceScheduler::I().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    SequenceScheduler::I().Stop(handle);
    handle.reset();
}

void Component::StopAllSequences() {
    SequenceScheduler::I().StopAll(*this);
}

}  // namespace engine
