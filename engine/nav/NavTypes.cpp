/*
 * Ties the navigation components' tunable values to text names through member pointers, one block
 * per component, and gathers both blocks under the single function RegisterNavTypes.
 */
#include "engine/nav/NavTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

// The quoted names stand apart from the members: renaming a member here leaves the name it is
// registered under as it was.
REGISTER_COMPONENT(NavMeshAgent, field("speed", &NavMeshAgent::speed),
                   field("angularSpeed", &NavMeshAgent::angularSpeed),
                   field("acceleration", &NavMeshAgent::acceleration),
                   field("stoppingDistance", &NavMeshAgent::stoppingDistance),
                   field("autoBraking", &NavMeshAgent::autoBraking), field("radius", &NavMeshAgent::radius),
                   field("height", &NavMeshAgent::height), field("baseOffset", &NavMeshAgent::baseOffset),
                   field("updatePosition", &NavMeshAgent::updatePosition),
                   field("updateRotation", &NavMeshAgent::updateRotation),
                   field("isStopped", &NavMeshAgent::isStopped),
                   field("avoidOthers", &NavMeshAgent::avoidOthers));

REGISTER_COMPONENT(NavMeshSurface, field("bakeOnLoad", &NavMeshSurface::bakeOnLoad));

// Names the same two types as the blocks above; keep both in step.
REGISTRATION_MODULE(RegisterNavTypes, NavMeshAgent, NavMeshSurface);

}  // namespace engine
