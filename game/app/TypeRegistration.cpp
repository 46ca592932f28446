/*
 * Calls the registration function of the engine and then of each game library, one after the
 * other, and keeps no state of its own. A library added to the game needs both its header above
 * and a call in RegisterAllTypes, or its types stay unregistered by this route.
 */
#include "game/app/TypeRegistration.h"

#include "engine/app/EngineTypes.h"
#include "game/app/AppTypes.h"
#include "game/autopilot/AutopilotTypes.h"
#include "game/data/GameDataTypes.h"
#include "game/parkour/ai/AITypes.h"
#include "game/parkour/camera/CameraTypes.h"
#include "game/parkour/control/ControlTypes.h"
#include "game/parkour/level/GameManagerTypes.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/parkour/level/LevelTypes.h"
#include "game/parkour/motor/MotorTypes.h"
#include "game/parkour/obstacles/ObstacleTypes.h"
#include "game/parkour/variants/VariantTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/skins/SkinTypes.h"
#include "game/steal/StealTypes.h"
#include "game/ui/home/HomeTypes.h"
#include "game/ui/hud/HudTypes.h"
#include "game/ui/popups/EndPopupTypes.h"
#include "game/ui/popups/PopupTypes.h"
#include "game/ui/profile/ProfileTypes.h"
#include "game/ui/skins/SkinShopTypes.h"
#include "game/ui/steal/StealUITypes.h"

void RegisterAllTypes() {
    // One line per library that registers types; each call is idempotent.
    engine::RegisterEngineTypes();
    // Calling each function by name also makes the linker keep the object file that defines it;
    // one in a static library that nothing refers to would be left out.
    RegisterGameDataTypes();
    RegisterServiceTypes();
    RegisterMotorTypes();
    RegisterObstacleTypes();
    RegisterPopupTypes();
    RegisterCameraTypes();
    RegisterSkinTypes();
    RegisterControlTypes();
    RegisterLevelTypes();
    RegisterGameManagerTypes();
    RegisterItemTypes();
    RegisterEndPopupTypes();
    RegisterHudTypes();
    RegisterHomeTypes();
    RegisterProfileTypes();
    RegisterSkinShopTypes();
    RegisterAITypes();
    RegisterVariantTypes();
    RegisterStealTypes();
    RegisterStealUITypes();
    RegisterAutopilotTypes();
    RegisterAppTypes();
}
