/*
 * Composes each transform's pose matrix by recursion, with the parent's matrix multiplying from
 * the left.
 */
#include "engine/render/TransformMatrix.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? LocalToWorldMatrix(*t.Parent()) * local : local;
}

}  // namespace engine
