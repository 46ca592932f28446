#include "game/app/AppTypes.h"

#include "game/app/EnableDepthTexture.h"
#include "game/app/ShaderWarmup.h"

REGISTER_COMPONENT(ShaderWarmup, field("svc", &ShaderWarmup::svc));
REGISTER_COMPONENT(EnableDepthTexture);

REGISTRATION_MODULE(RegisterAppTypes, ShaderWarmup, EnableDepthTexture);
