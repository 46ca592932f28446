#include "engine/core/Object.h"

#include "engine/seq/Sequence.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
int64_t liveObjects = 0;
}  // namespace

// The anchor (with its count) lives in a recycled block: objects made in play (a hint, a piece,
// a handle) reuse the anchors of ones that went, once every Ref to those has let go.
Object::Object()
    : anchor_(std::allocate_shared<detail::Anchor>(detail::SequenceAllocator<detail::Anchor>())),
      id_(nextInstanceId++) {
    anchor_->target = this;
    ++liveObjects;
}

Object::~Object() {
    anchor_->target = nullptr;
    --liveObjects;
}

int64_t Object::LiveCount() {
    return liveObjects;
}

}  // namespace engine
