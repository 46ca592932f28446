/*
 * Creates game objects, links them into the hierarchy and delivers Awake, OnEnable and OnDisable
 * as activity changes. An object counts as active when it and all its ancestors have activeSelf_
 * set. SetActive compares that answer before and after the flip, and the subtree is walked only if
 * it changed. Handlers can change objects in the middle of a walk, so the walks hold Ref handles
 * and test state again between calls. Attach gives a component added to an active object the same
 * first calls.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/NestedLists.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/seq/SequenceScheduler.h"

namespace engine {

namespace {

// Child lists are copied before their handlers run, which may re-parent or add children, and
// activation nests (a child's OnEnable may switch other objects). Objects live on the main
// thread only.
NestedLists<Transform*>& ChildCopies() {
    static NestedLists<Transform*> copies;
    return copies;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A child joins its parent's scene, which need not be the active one.
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : Runtime::I().ActiveScene();
    return CreateIn(scene, std::move(name), parent);
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(scene, std::move(name)));
    GameObject& o = scene.Adopt(std::move(owned));
    // The object is entered in exactly one list: its parent's children or the scene's roots.
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    } else {
        scene.roots_.push_back(&o.transform_);
    }
    return &o;
}

void GameObject::SetLayer(int layer) {
    // Clamping comes before the comparison, so asking for 40 on an object already at 31 changes
    // nothing and wakes no watcher.
    int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    // Watchers of moves (the physics world's layer filters) look at the object again.
    transform_.Touch();
}

bool GameObject::ActiveInHierarchy() const {
    // Nothing is cached: each call climbs from the object itself towards the root and stops at the
    // first one switched off.
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->GetGameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flip. Under an inactive parent both answers are false, so only the
    // flag changes and no hook runs.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActiveInHierarchy) {
    bool now = ActiveInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    Ref<GameObject> self(this);
    // Indexed, with the size read again each round, because a hook may add components and
    // reallocate the vector; iterators would dangle. Late additions are visited too, and their
    // flags keep hooks from being sent twice.
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Ref<Component> c(components_[i].get());
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have destroyed or disabled this component or switched the object off, so
        // everything is tested again.
        if (c && c->enabled_ && !c->enableSent_ && ActiveInHierarchy()) {
            c->enableSent_ = true;
            Runtime::I().QueueStart(c.get());
            c->OnEnable();
        }
    }
    if (!self) return;
    NestedLists<Transform*>::Lease copy(ChildCopies());
    copy.List().assign(transform_.children_.begin(), transform_.children_.end());
    for (Transform* child : copy.List()) {
        // A child switched off itself keeps its whole subtree asleep. An earlier sibling's hook
        // may also have deactivated this object, which ends the waking.
        if (self && child->GetGameObject().activeSelf_ && ActiveInHierarchy())
            child->GetGameObject().Activate();
    }
}

void GameObject::Deactivate() {
    Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Ref<Component> c(components_[i].get());
        // Tests what was delivered, not enabled_: a component that never got OnEnable gets no
        // OnDisable.
        if (c->enableSent_) {
            c->enableSent_ = false;
            c->OnDisable();
        }
        // Sequences end with their object's activity.
        if (c) SequenceScheduler::I().StopAll(*c);
    }
    if (!self) return;
    NestedLists<Transform*>::Lease copy(ChildCopies());
    copy.List().assign(transform_.children_.begin(), transform_.children_.end());
    for (Transform* child : copy.List()) {
        if (self && child->GetGameObject().activeSelf_) child->GetGameObject().Deactivate();
    }
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Names are prepended on the way up: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before anything else can call the component, since its accessors dereference this
    // pointer unchecked.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    Runtime::I().Register(c);
    if (!ActiveInHierarchy()) return;  // Awake waits for the first activation
    // Awake may remove the component, so the raw pointer is used afterwards only if this handle
    // still holds.
    Ref<Component> alive(c);
    c->awoken_ = true;
    c->Awake();
    if (alive && c->enabled_ && !c->enableSent_ && ActiveInHierarchy()) {
        c->enableSent_ = true;
        c->OnEnable();
    }
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Ownership moves to a local first, so the destructor runs on return, when the list and its
    // version are already up to date. A component not found here is ignored.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    ++componentsVersion_;
}

void Destroy(Object* object) {
    Runtime::I().MarkForDestroy(object);
}
void DestroyImmediate(Object* object) {
    Runtime::I().DestroyNow(object);
}
void DontDestroyOnLoad(GameObject* object) {
    Runtime::I().KeepAcrossLoads(object);
}

}  // namespace engine
