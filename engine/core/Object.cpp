#include "engine/core/Object.h"

#include "engine/seq/Sequence.h"

namespace engine {
namespace {
int64_t liveObjects = 0;
}  // namespace

uint64_t Object::nextInstanceId_ = 1;

// The anchor (with its count) lives in a recycled block: objects made in play (a hint, a piece,
// a handle) reuse the anchors of ones that went, once every Ref to those has let go.
Object::Object()
    : anchor_(std::allocate_shared<detail::Anchor>(detail::SequenceAllocator<detail::Anchor>())),
      id_(nextInstanceId_++) {
    anchor_->target = this;
    ++liveObjects;
}

void Object::ReleaseRefs() {
    anchor_->target = nullptr;
    anchor_ = std::allocate_shared<detail::Anchor>(detail::SequenceAllocator<detail::Anchor>());
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
    --liveObjects;
}

int64_t Object::LiveCount() {
    return liveObjects;
}

}  // namespace engine
