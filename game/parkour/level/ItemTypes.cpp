// The skin pick-up's and the tutorial pieces' settings, as scene and template files set them.
#include "game/parkour/level/ItemTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/data/SkinType.h"
#include "game/parkour/level/Item.h"
#include "game/parkour/level/TutorialTrigger.h"
#include "game/parkour/level/TutorialType.h"
#include "game/parkour/level/TutorialUI.h"

REGISTER_ENUM(SkinType, Character, Backpack, Face, Pet);
REGISTER_ENUM(TutorialType, Move, Jump, ScaleUp, ScaleDown, ChangeView);

// A content file that leaves out `type` and `id` keeps the defaults in Item.h, Character and 0;
// `modelContainer` has no default object, so a template has to name one.
REGISTER_COMPONENT(Item, field("modelContainer", &Item::modelContainer), field("type", &Item::type),
                   field("id", &Item::id));
REGISTER_COMPONENT(TutorialTrigger, field("type", &TutorialTrigger::type),
                   field("offTutorialScale", &TutorialTrigger::offTutorialScale));
REGISTER_COMPONENT(TutorialUI, field("anim", &TutorialUI::anim));

// Defines the function ItemTypes.h declares, covering both enums and the three components
// registered above.
REGISTRATION_MODULE(RegisterItemTypes, SkinType, TutorialType, Item, TutorialTrigger, TutorialUI);
