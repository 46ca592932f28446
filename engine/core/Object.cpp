#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
int64_t liveObjects = 0;
}  // namespace

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextInstanceId++) {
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
