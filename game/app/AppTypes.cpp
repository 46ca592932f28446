#include "game/app/AppTypes.h"

#include "game/app/EnableDepthTexture.h"
#include "game/app/ShaderWarmup.h"
#include "game/app/Startup.h"

REGISTER_COMPONENT(ShaderWarmup, field("svc", &ShaderWarmup::svc));
REGISTER_COMPONENT(EnableDepthTexture);
REGISTER_COMPONENT(Startup, field("refData", &Startup::refData));

REGISTRATION_MODULE(RegisterAppTypes, ShaderWarmup, EnableDepthTexture, Startup);
