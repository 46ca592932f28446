#pragma once
#include <cstdint>
// Position, rotation and scale of a game object relative to its parent, and the ordered list
// of its children. World values are computed through the parent chain on every read.
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // --- local values ---
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v) {
        localPosition_ = v;
        Touch();
    }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v) {
        localScale_ = v;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // --- world values ---
    Vector3 Position() const;
    void SetPosition(const Vector3& v);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // Scale in world space, ignoring the skew that rotated parents can add.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

    // --- hierarchy ---
    Transform* Parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object under another in an editor does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // A child by name, or a path of names separated by "/"; null when absent.
    Transform* Find(std::string_view path) const;

    // Grows whenever this transform's own local values or its parent change.
    uint64_t Stamp() const { return stamp_; }
    // Grows whenever this transform or one above it moves, turns, scales or changes parent, so
    // a reader that keeps the last value can skip recomputing an unchanged world pose.
    uint64_t HierarchyStamp() const {
        uint64_t stamp = 0;
        for (const Transform* t = this; t; t = t->parent_) stamp = stamp > t->stamp_ ? stamp : t->stamp_;
        return stamp;
    }

    // --- watched moves ---
    // A system that follows many transforms (the physics world) watches the ones it cares
    // about. A transform that is watched, or has a watched one below it, puts itself on the
    // moved list when it moves, turns, scales or changes parent (once until the list is taken),
    // so the watcher finds what moved without visiting everything it watches: a moved entry
    // stands for its whole subtree. One watcher takes the list.
    void AddWatch();
    void RemoveWatch();
    int Watches() const { return watches_; }                     // on this transform itself
    bool WatchedInSubtree() const { return watchedBelow_ > 0; }  // on it or below it
    // Swaps the moved list into `into` (cleared first) and starts a new one.
    static void TakeMoved(std::vector<Transform*>& into);

private:
    void Touch() {
        stamp_ = ++lastStamp_;
        if (watchedBelow_ > 0 && !queued_) QueueMoved();
    }
    void QueueMoved();
    void AddWatchedBelow(int delta);  // on this transform and every one above it
    static inline uint64_t lastStamp_ = 0;
    static std::vector<Transform*>& MovedList();
    uint64_t stamp_ = 0;
    int watches_ = 0;
    int watchedBelow_ = 0;  // watches on this transform and all below it
    bool queued_ = false;   // on the moved list
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    friend class InterpolatedTransform;  // puts a simulated pose back bit for bit
    std::vector<Transform*>& Siblings() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
