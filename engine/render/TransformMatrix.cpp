#include "engine/render/TransformMatrix.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? LocalToWorldMatrix(*t.parent()) * local : local;
}

}  // namespace engine
