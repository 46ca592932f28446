#include "engine/core/Scene.h"

#include <algorithm>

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
    out.reserve(objects_.size());
    for (const auto& o : objects_) out.push_back(o.get());
    return out;
}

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
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::MoveSubtreeTo(GameObject& root, Scene& target) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (auto owned = Release(*o)) target.Adopt(std::move(owned));
        for (Transform* c : o->GetTransform().Children()) stack.push_back(&c->GetGameObject());
    }
}

}  // namespace engine
