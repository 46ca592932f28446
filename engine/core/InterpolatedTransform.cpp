#include "engine/core/InterpolatedTransform.h"

#include <vector>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<InterpolatedTransform*>& Registry() {
    static std::vector<InterpolatedTransform*> all;
    return all;
}

}  // namespace

InterpolatedTransform::Pose InterpolatedTransform::Current() const {
    const Transform& t = GetTransform();
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

void InterpolatedTransform::Apply(const Pose& pose) {
    // Written as given: the simulated pose must come back exactly, and the setters would
    // normalise the rotation once more.
    Transform& t = GetTransform();
    t.localPosition_ = pose.position;
    t.localRotation_ = pose.rotation;
    t.localScale_ = pose.scale;
    t.Touch();
}

void InterpolatedTransform::Teleported() {
    snap_ = true;
    recorded_ = false;
}

void InterpolatedTransform::OnEnable() {
    if (index_ >= 0) return;
    index_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
    recorded_ = false;
    begun_ = false;
}

void InterpolatedTransform::OnDisable() {
    if (presented_ && Current() == shown_) Apply(simulated_);
    presented_ = false;
    auto& all = Registry();
    if (index_ < 0 || index_ >= static_cast<int>(all.size()) || all[index_] != this) return;
    all[index_] = all.back();
    all[index_]->index_ = index_;
    all.pop_back();
    index_ = -1;
}

void InterpolatedTransform::BeginStep() {
    for (InterpolatedTransform* it : Registry()) {
        it->before_ = it->Current();
        it->begun_ = true;
        it->snap_ = false;
    }
}

void InterpolatedTransform::EndStep() {
    for (InterpolatedTransform* it : Registry()) {
        it->after_ = it->Current();
        // Enabled during the step, or moved by a jump: nothing to draw in between.
        if (!it->begun_ || it->snap_) it->before_ = it->after_;
        it->recorded_ = true;
        it->begun_ = false;
        it->snap_ = false;
    }
}

void InterpolatedTransform::Present(float alpha) {
    for (InterpolatedTransform* it : Registry()) {
        Pose now = it->Current();
        if (!it->recorded_ || !(now == it->after_)) {
            // Moved outside the steps: drawn where it is, and the next step starts from there.
            it->before_ = it->after_ = now;
            it->recorded_ = true;
            continue;
        }
        if (alpha >= 1 || it->before_ == it->after_) continue;
        Pose shown{Vector3::Lerp(it->before_.position, it->after_.position, alpha),
                   Quaternion::Slerp(it->before_.rotation, it->after_.rotation, alpha),
                   Vector3::Lerp(it->before_.scale, it->after_.scale, alpha)};
        shown.rotation = shown.rotation.Normalized();
        it->simulated_ = now;
        it->shown_ = shown;
        it->Apply(shown);
        it->presented_ = true;
    }
}

void InterpolatedTransform::Restore() {
    for (InterpolatedTransform* it : Registry()) {
        if (!it->presented_) continue;
        it->presented_ = false;
        if (it->Current() == it->shown_) {
            it->Apply(it->simulated_);
        } else {
            // Set during LateUpdate or rendering: that pose stands, and starts the drawing anew.
            it->before_ = it->after_ = it->Current();
        }
    }
}

int InterpolatedTransform::Count() {
    return static_cast<int>(Registry().size());
}

}  // namespace engine
