/*
 * Compares two descriptions by the fields their kind uses, so boxes that differ only in radius are
 * the same. Centre and upright count for every kind, and mesh pointers for none.
 */
#include "engine/physics/ColliderShape.h"

namespace engine {

bool ColliderShape::SameAs(const ColliderShape& o) const {
    if (kind != o.kind || !(center == o.center) || upright != o.upright) return false;
    switch (kind) {
        case Kind::Box:
            return size == o.size;
        case Kind::Sphere:
            return radius == o.radius;
        case Kind::Capsule:
            return radius == o.radius && height == o.height && direction == o.direction;
        case Kind::Mesh:
            return meshVersion == o.meshVersion && vertexCount == o.vertexCount && indexCount == o.indexCount;
    }
    return false;
}

}  // namespace engine
