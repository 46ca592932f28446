/*
 * Calls the registration functions of seven engine modules in a fixed order, render types first
 * and demo types last, so one call covers them all.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/app/demo/DemoTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterRenderTypes();
    RegisterUITypes();
    RegisterAnimTypes();
    RegisterTweenTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterDemoTypes();
}

}  // namespace engine
