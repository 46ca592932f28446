/*
 * Keeps a scene's objects in slots that follow creation order. Adopt fills the next slot and
 * records its index in the object, Release uses that index to hand ownership back, and Compact
 * closes the gaps. None of them touches the root list, so code that moves or destroys a root has
 * to update that separately.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAll();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(&t->GetGameObject());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects_);
    for (const auto& o : objects_) {
        if (o) out.push_back(o.get());
    }
    return out;
}

// A root whose subtree lacks the rest of the path does not end the search: another root of the
// same name is tried next.
GameObject* Scene::FindByPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->GetGameObject().Name() != first) continue;
        if (slash == std::string::npos) return &root->GetGameObject();
        if (Transform* t = root->Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) DestroyImmediate(&roots_.back()->GetGameObject());
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    ++liveObjects_;
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const size_t slot = object.sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    --liveObjects_;
    while (!objects_.empty() && !objects_.back()) objects_.pop_back();
    // With 100 slots, 49 live objects trigger a pass and 50 do not, which keeps the cost per
    // release small on average.
    if (objects_.size() > 64 && liveObjects_ < objects_.size() / 2) Compact();
    return owned;
}

void Scene::Compact() {
    size_t next = 0;
    for (auto& o : objects_) {
        if (!o) continue;
        o->sceneSlot_ = next;
        objects_[next++] = std::move(o);
    }
    objects_.resize(next);
}

void Scene::MoveSubtreeTo(GameObject& root, Scene& target) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Ownership changes hands but the object stays at its address, so o is still good for
        // reading its children below.
        if (auto owned = Release(*o)) target.Adopt(std::move(owned));
        for (Transform* c : o->GetTransform().Children()) stack.push_back(&c->GetGameObject());
    }
}

}  // namespace engine
