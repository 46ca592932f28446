#pragma once
// A loaded scene: it owns its game objects and keeps the order of its root objects.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Every object of the scene, roots and children, in creation order.
    std::vector<GameObject*> AllObjects() const;
    // The same objects, owned by the scene: for a search that neither adds nor destroys any.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // An object by slash-separated path from a root ("Canvas/HUD/Jump"); null when absent.
    GameObject* FindByPath(const std::string& path) const;

    // Destroys every object now (OnDisable, OnDestroy), as an unload does.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void MoveSubtreeTo(GameObject& root, Scene& target);
    // Drops the empty slots Release leaves, keeping creation order.
    void Compact();

    std::string name_;
    int buildIndex_;
    // In creation order; a released object leaves an empty slot until the next Compact, so
    // closing a scene of n objects takes time in n, not n squared.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    std::vector<Transform*> roots_;
};

}  // namespace engine
