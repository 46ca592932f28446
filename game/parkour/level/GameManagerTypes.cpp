// The level driver's settings, as scene files set them.
#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/obstacles/Obj_Tweener.h"

// A kind added to GameType needs its name here too, besides its cases in FlagsOf and GameTypeName.
REGISTER_ENUM(GameType, Basic, Scale, Lava, NoJump, ColorBlock, RandomStage);
// The quoted keys are what content files are matched against, so a member can be renamed freely
// while its key stays the same.
REGISTER_STRUCT(TweenAnimData, field("cpIdx", &TweenAnimData::cpIdx), field("anims", &TweenAnimData::anims),
                field("tweeners", &TweenAnimData::tweeners));
// Only the level's public settings are listed. Run state such as the current checkpoint stays out,
// and the static hooks are set from code.
REGISTER_COMPONENT(GameManager, field("gameType", &GameManager::gameType),
                   field("maxAINumber", &GameManager::maxAINumber), field("minScale", &GameManager::minScale),
                   field("maxScale", &GameManager::maxScale), field("lavaDelay", &GameManager::lavaDelay),
                   field("lavaSpeed", &GameManager::lavaSpeed), field("lavaMaxY", &GameManager::lavaMaxY),
                   field("colorBlockLevel", &GameManager::colorBlockLevel),
                   field("randomStageLevel", &GameManager::randomStageLevel),
                   field("checkpoints", &GameManager::checkpoints),
                   field("tweenAnims", &GameManager::tweenAnims),
                   field("nextCheckpointArrow", &GameManager::nextCheckpointArrow));

// Defines the function the header declares; GameType and TweenAnimData go along because
// GameManager's fields use them.
REGISTRATION_MODULE(RegisterGameManagerTypes, GameType, TweenAnimData, GameManager);
