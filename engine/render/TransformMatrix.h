#pragma once
// Matrices of a transform's pose, built through the parent chain in one pass.
#include "engine/core/Transform.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

// Object space to world space, with the full (possibly skewed) scale of the parents.
Matrix4x4 LocalToWorldMatrix(const Transform& t);

}  // namespace engine
