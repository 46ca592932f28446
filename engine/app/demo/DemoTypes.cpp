/*
 * Describes three demo components to the component registry, pairing the JSON keys that content
 * files use with the public members they set. Each macro only defines a function; nothing is
 * registered until RegisterDemoTypes calls them.
 */
#include "engine/app/demo/DemoTypes.h"

#include "engine/app/demo/DemoCamera.h"
#include "engine/app/demo/DemoPopup.h"
#include "engine/app/demo/DemoRunner.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Joystick.h"

namespace engine {

// The quoted keys are a contract with content files and are independent of the member names, so
// renaming a member needs no content change but renaming a key does.
REGISTER_COMPONENT(DemoRunner, field("moveSpeed", &DemoRunner::moveSpeed),
                   field("jumpSpeed", &DemoRunner::jumpSpeed), field("gravity", &DemoRunner::gravity),
                   field("turnSpeed", &DemoRunner::turnSpeed), field("fallLimit", &DemoRunner::fallLimit),
                   field("joystick", &DemoRunner::joystick));
REGISTER_COMPONENT(DemoCamera, field("target", &DemoCamera::target), field("dragArea", &DemoCamera::dragArea),
                   field("distance", &DemoCamera::distance), field("height", &DemoCamera::height),
                   field("yaw", &DemoCamera::yaw), field("pitch", &DemoCamera::pitch),
                   field("degreesPerPixel", &DemoCamera::degreesPerPixel));
// The open state is not a field here, so content can't set it.
REGISTER_COMPONENT(DemoPopup, field("openButton", &DemoPopup::openButton),
                   field("closeButton", &DemoPopup::closeButton), field("panel", &DemoPopup::panel),
                   field("animTime", &DemoPopup::animTime));

REGISTRATION_MODULE(RegisterDemoTypes, DemoRunner, DemoCamera, DemoPopup);

}  // namespace engine
