/*
 * Each component is registered on its own line and named again in the module list at the end, so a
 * new one is added in both places. ShaderWarmup and Startup also expose a field.
 */
#include "game/app/AppTypes.h"

#include "game/app/EnableDepthTexture.h"
#include "game/app/ForceUpdateChecker.h"
#include "game/app/GameUtility.h"
#include "game/app/InternetChecker.h"
#include "game/app/ShaderWarmup.h"
#include "game/app/Startup.h"

REGISTER_COMPONENT(ShaderWarmup, field("svc", &ShaderWarmup::svc));
REGISTER_COMPONENT(EnableDepthTexture);
REGISTER_COMPONENT(Startup, field("refData", &Startup::refData));
REGISTER_COMPONENT(InternetChecker);
REGISTER_COMPONENT(ForceUpdateChecker);
REGISTER_COMPONENT(GameUtility);

REGISTRATION_MODULE(RegisterAppTypes, ShaderWarmup, EnableDepthTexture, Startup, InternetChecker,
                    ForceUpdateChecker, GameUtility);
