// The parkour camera's components, as scene and template files set them.
#include "game/parkour/camera/CameraTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/camera/CameraDragHandler.h"
#include "game/parkour/camera/CameraManager.h"

// Six of the tuning fields can be set from content files. `minDistance` and `fadeOutDistance` are
// not in this list, so content read through this registration leaves them at the defaults given in
// the class.
REGISTER_COMPONENT(CameraManager, field("yOffset", &CameraManager::yOffset),
                   field("zOffset", &CameraManager::zOffset),
                   field("sensitivity", &CameraManager::sensitivity),
                   field("verticalClamp", &CameraManager::verticalClamp),
                   field("followSpeed", &CameraManager::followSpeed),
                   field("collisionRadius", &CameraManager::collisionRadius));

REGISTER_COMPONENT(CameraDragHandler);

REGISTRATION_MODULE(RegisterCameraTypes, CameraManager, CameraDragHandler);
