/*
 * Measures a path by summing its straight corner-to-corner segments.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
    float length = 0;
    // Starts at 1, so an empty or single-corner path gives 0.
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
