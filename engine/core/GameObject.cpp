#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/seq/SequenceScheduler.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : Runtime::I().ActiveScene();
    return CreateIn(scene, std::move(name), parent);
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(scene, std::move(name)));
    GameObject& o = scene.Adopt(std::move(owned));
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    } else {
        scene.roots_.push_back(&o.transform_);
    }
    return &o;
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Ref<Component> c(components_[i].get());
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c && c->enabled_ && !c->enableSent_ && activeInHierarchy()) {
            c->enableSent_ = true;
            c->OnEnable();
        }
    }
    if (!self) return;
    auto children = transform_.children_;
    for (Transform* child : children) {
        if (self && child->gameObject().activeSelf_ && activeInHierarchy()) child->gameObject().Activate();
    }
}

void GameObject::Deactivate() {
    Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Ref<Component> c(components_[i].get());
        if (c->enableSent_) {
            c->enableSent_ = false;
            c->OnDisable();
        }
        // Sequences end with their object's activity.
        if (c) SequenceScheduler::I().StopAll(*c);
    }
    if (!self) return;
    auto children = transform_.children_;
    for (Transform* child : children) {
        if (self && child->gameObject().activeSelf_) child->gameObject().Deactivate();
    }
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::I().Register(c);
    if (!activeInHierarchy()) return;  // Awake waits for the first activation
    Ref<Component> alive(c);
    c->awoken_ = true;
    c->Awake();
    if (alive && c->enabled_ && !c->enableSent_ && activeInHierarchy()) {
        c->enableSent_ = true;
        c->OnEnable();
    }
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
}

void Destroy(Object* object) { Runtime::I().MarkForDestroy(object); }
void DestroyImmediate(Object* object) { Runtime::I().DestroyNow(object); }
void DontDestroyOnLoad(GameObject* object) { Runtime::I().KeepAcrossLoads(object); }

}  // namespace engine
