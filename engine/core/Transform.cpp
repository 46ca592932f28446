/*
 * Computes world poses by walking up the parent chain, and keeps the sibling lists, watch counts
 * and moved list in step as transforms change. World setters convert into the parent's space,
 * store local values and call Touch, which queues the transform if it or something below it is
 * watched. The moved list is shared by all transforms until TakeMoved hands it over. Since each
 * count covers a whole subtree, reparenting and destruction have to adjust the ancestors too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// A zero axis inverts to zero instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 SafeInverseScale(const Vector3& s) {
    auto inv = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

Transform::~Transform() {
    // Normally every watch is gone before an object is freed (colliders leave first).
    if (watchedBelow_ > 0 && parent_) parent_->AddWatchedBelow(-watchedBelow_);
    // The moved list holds raw pointers, so a queued transform must leave it before its memory
    // goes. The flag spares the others the scan.
    if (queued_) {
        auto& moved = MovedList();
        moved.erase(std::remove(moved.begin(), moved.end(), this), moved.end());
    }
}

std::vector<Transform*>& Transform::MovedList() {
    static std::vector<Transform*> moved;
    return moved;
}

void Transform::QueueMoved() {
    queued_ = true;
    MovedList().push_back(this);
}

// Once taken, the list is no longer cleaned by the destructor, so use it before any transform in
// it is freed. The swap also recycles the caller's buffer as the next queue.
void Transform::TakeMoved(std::vector<Transform*>& into) {
    into.clear();
    into.swap(MovedList());
    // Without this reset, Touch would take these transforms as still queued and never list them
    // again.
    for (Transform* t : into) t->queued_ = false;
}

void Transform::AddWatchedBelow(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::AddWatch() {
    ++watches_;
    AddWatchedBelow(1);
}

void Transform::RemoveWatch() {
    // A surplus removal is ignored, since it would lower the ancestors' counts below the watches
    // really held.
    if (watches_ <= 0) return;
    --watches_;
    AddWatchedBelow(-1);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then offset, at each level. With position (1, 0, 0), no rotation and
    // scale 2, the point (3, 0, 0) becomes (7, 0, 0).
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Ancestors are undone first, from the root down, then this transform's offset, rotation and
    // scale: the reverse of TransformPoint.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(SafeInverseScale(localScale_),
                          Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // Positions are left out, but scale still applies, unlike in TransformDirection.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& v) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(v) : v;
    Touch();
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated sets.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).Normalized();
    Touch();
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, below, about
        // the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - Position();
    // A target at this very position gives no direction, so the rotation stays as it was.
    if (d.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, worldUp));
}

std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : owner_->GetScene()->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // An object cannot go under itself or its own descendants.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) return;
    }
    // The world pose has to be read before parent_ changes, because it is computed through the old
    // chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    // From the end: a new object stands last among the roots when it is given its parent.
    auto& oldSiblings = Siblings();
    // std::next(it).base() is the forward iterator to the same element that the reverse iterator
    // found.
    if (auto it = std::find(oldSiblings.rbegin(), oldSiblings.rend(), this); it != oldSiblings.rend())
        oldSiblings.erase(std::next(it).base());
    bool wasActive = owner_->ActiveInHierarchy();

    Scene* oldScene = owner_->GetScene();
    // Detaching keeps the current scene; only a new parent can bring a different one.
    Scene* newScene = newParent ? newParent->owner_->GetScene() : oldScene;
    if (newScene != oldScene) oldScene->MoveSubtreeTo(*owner_, *newScene);
    // The watches below move with the subtree.
    if (watchedBelow_ > 0 && parent_) parent_->AddWatchedBelow(-watchedBelow_);
    parent_ = newParent;
    // An ancestor common to both chains lost this count above and regains it here, so it ends
    // unchanged.
    if (watchedBelow_ > 0 && parent_) parent_->AddWatchedBelow(watchedBelow_);
    Touch();
    Siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        // World scale divided by parent scale, per axis: 6 under a parent of 2 stores 3.
        localScale_ = Vector3::Scale(worldScale, SafeInverseScale(parentScale));
    }
    // Runs last, when parent and scene are final, with the activity recorded before the move.
    owner_->HierarchyActivityChanged(wasActive);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& s = Siblings();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& s = Siblings();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings. For A, B, C, moving A to
    // 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size still includes this transform and is one too high after the removal; the clamp
    // corrects it.
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // An empty path returns this transform.
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and the search does not back up: if only a second "a"
        // holds "b", "a/b" gives null.
        for (Transform* c : at->children_) {
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
