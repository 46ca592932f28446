#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextInstanceId++) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

}  // namespace engine
