#pragma once
// Copies of templates and of live objects.
//
// A template copy is built from the template's file: references between objects of the
// template point into the new copy; templates and assets it names stay the same. A live copy
// (clone) copies the registered fields of every registered component; references into the
// cloned subtree move to the copies, references elsewhere stay as they were. Unregistered
// components are left out of a clone (with a warning). Either way the copy is complete, fields
// and references set, before its components get Awake and OnEnable.
//
// The copy's root is named after the original with "(Clone)" appended; without a parent it is
// a root object of the active scene. With a position and rotation those are its world pose;
// otherwise it keeps the original's local pose under the new parent.
#include <type_traits>

#include "engine/assets/Template.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// An empty reference logs an error and gives null.
GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Clones the component's object and returns the copy's matching component (null when that
// component could not be copied).
Component* InstantiateComponent(Component& original, Transform* parent = nullptr);

template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T& original, Transform* parent = nullptr) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
