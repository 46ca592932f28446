// The steal mode's content types, as its scene, templates and assets set them.
#include "game/steal/StealTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/steal/Cauldron.h"
#include "game/steal/Monster.h"
#include "game/steal/SmAIController.h"
#include "game/steal/SmCameraManager.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/steal/SmSheets.h"
#include "game/steal/WorldLabels.h"

using RarityColors = Bramble::EnumResource<MonsterRarity, engine::Color>;

// The names must match the enumerators in SmSheets.h, where BRAMBLE_ENUM_VALUES lists the same
// five. A new rarity also needs a case in RarityName, or an added value 5 would be shown to the
// player as "5".
REGISTER_ENUM(MonsterRarity, Common, Rare, Epic, Legendary, Mythic);
// A variant added here also needs its own lists in SmRefData and cases in GetMonster and
// GetMonsterIcon. Until then both getters treat it as Normal.
REGISTER_ENUM(MonsterVariant, Normal, Gold, Diamond);
// The struct sits in namespace Excel, so the plain name, which the module list at the end repeats,
// is given apart from the qualified type. A default-built row starts from the class initialisers:
// index 0, Common, and 0 for both buy and revenue.
REGISTER_STRUCT_AS(MonsterSheet, Excel::MonsterSheet, field("index", &Excel::MonsterSheet::index),
                   field("name", &Excel::MonsterSheet::name), field("rarity", &Excel::MonsterSheet::rarity),
                   field("buy", &Excel::MonsterSheet::buy), field("revenue", &Excel::MonsterSheet::revenue));
// RebirthSheet::Row finds a row by its position and doesn't read the level field, so the authored
// order decides which row a level gets. With three rows, Row(2) returns the third one, whatever
// its level says.
REGISTER_STRUCT_AS(RebirthSheet, Excel::RebirthSheet, field("level", &Excel::RebirthSheet::level),
                   field("requiredCash", &Excel::RebirthSheet::requiredCash),
                   field("requiredMonsters", &Excel::RebirthSheet::requiredMonsters),
                   field("multiplier", &Excel::RebirthSheet::multiplier),
                   field("cashBonus", &Excel::RebirthSheet::cashBonus),
                   field("lockBaseBonus", &Excel::RebirthSheet::lockBaseBonus),
                   field("slotBonus", &Excel::RebirthSheet::slotBonus));
// Each row carries its own rarity, so it isn't tied to one by its place in the list. A
// default-built row is Common with rate 0.
REGISTER_STRUCT_AS(CatwalkRateSheet, Excel::CatwalkRateSheet,
                   field("rarity", &Excel::CatwalkRateSheet::rarity),
                   field("rate", &Excel::CatwalkRateSheet::rate));
// The elements are the three sheet structs registered above. Filling these vectors doesn't change
// what RebirthSheet::Row and Count see; they read the installed table, which SerializableSet::Init
// makes from a copy.
REGISTER_ASSET(SerializableSet, field("Monsters", &SerializableSet::Monsters),
               field("Rebirths", &SerializableSet::Rebirths),
               field("CatwalkRates", &SerializableSet::CatwalkRates));
// The monster and icon lists are parallel: one index picks the same monster in each, so their
// order and length must agree. TotalMonsters counts normalMonsters alone, and a shorter list is
// clamped: with 10 normal and 8 gold entries, index 9 as Gold gives gold entry 7, a different
// monster.
REGISTER_ASSET(SmRefData, field("normalMonsters", &SmRefData::normalMonsters),
               field("goldMonsters", &SmRefData::goldMonsters),
               field("diamondMonsters", &SmRefData::diamondMonsters), field("weapons", &SmRefData::weapons),
               field("iconNormalMonsters", &SmRefData::iconNormalMonsters),
               field("iconGoldMonsters", &SmRefData::iconGoldMonsters),
               field("iconDiamondMonsters", &SmRefData::iconDiamondMonsters),
               field("iconWeapons", &SmRefData::iconWeapons));
// The alias is needed because the preprocessor splits macro arguments at the comma inside the
// template's angle brackets. It also gives the type a single name for the module list.
REGISTER_STRUCT_AS(RarityColors, RarityColors, field("items", &RarityColors::items));

REGISTER_COMPONENT(Monster, field("index", &Monster::index), field("variant", &Monster::variant),
                   field("textOffset", &Monster::textOffset));
// Registered without fields, so content can attach the component but has no value to set on it
// here.
REGISTER_COMPONENT(SmAuthDoor);
REGISTER_COMPONENT(SmLockButton, field("red", &SmLockButton::red), field("green", &SmLockButton::green),
                   field("textPos", &SmLockButton::textPos), field("col", &SmLockButton::col));
REGISTER_COMPONENT(SmMonsterSlot, field("textDisplay", &SmMonsterSlot::textDisplay),
                   field("monsterDisplay", &SmMonsterSlot::monsterDisplay));
REGISTER_COMPONENT(SmFloor, field("slots", &SmFloor::slots), field("lockDoor", &SmFloor::lockDoor));
REGISTER_COMPONENT(SmRoom, field("floors", &SmRoom::floors), field("roomName", &SmRoom::roomName),
                   field("roomGateTrigger", &SmRoom::roomGateTrigger),
                   field("lockButton", &SmRoom::lockButton), field("roomBoxBounds", &SmRoom::roomBoxBounds),
                   field("startPointAndSafeRange", &SmRoom::startPointAndSafeRange),
                   field("waitForStealRange", &SmRoom::waitForStealRange),
                   field("nameDisplay", &SmRoom::nameDisplay));
REGISTER_COMPONENT(SmMap, field("smRefData", &SmMap::smRefData), field("rooms", &SmMap::rooms),
                   field("serializableSet", &SmMap::serializableSet),
                   field("playerTemplate", &SmMap::playerTemplate), field("aiTemplate", &SmMap::aiTemplate),
                   field("monsterContainer", &SmMap::monsterContainer), field("inPos", &SmMap::inPos),
                   field("outPos", &SmMap::outPos), field("rarityColors", &SmMap::rarityColors));
REGISTER_COMPONENT(Cauldron, field("textPosition", &Cauldron::textPosition));
// This moveSpeed is the motor's own member, set by content. It is separate from
// StealModeSetting::moveSpeed, a compile-time constant that content can't change.
REGISTER_COMPONENT(SmCharacterMotor, field("moveSpeed", &SmCharacterMotor::moveSpeed),
                   field("acceleration", &SmCharacterMotor::acceleration),
                   field("rotateSpeed", &SmCharacterMotor::rotateSpeed),
                   field("jumpHeight", &SmCharacterMotor::jumpHeight),
                   field("gravity", &SmCharacterMotor::gravity),
                   field("fallTimeout", &SmCharacterMotor::fallTimeout),
                   field("groundLayers", &SmCharacterMotor::groundLayers),
                   field("delayRecover", &SmCharacterMotor::delayRecover),
                   field("stealCharacterAC", &SmCharacterMotor::stealCharacterAC));
REGISTER_COMPONENT(SmAIController, field("holdPoint", &SmAIController::holdPoint));
// holdPoint is listed separately for the AI and the player controller, so a field meant for both
// has to be added to both registrations.
REGISTER_COMPONENT(SmPlayerController, field("holdPoint", &SmPlayerController::holdPoint),
                   field("changeSkinFxTemplate", &SmPlayerController::changeSkinFxTemplate));
// groundLayers here and on SmCharacterMotor are two separate settings; changing one in content
// leaves the other as it was.
REGISTER_COMPONENT(SmCameraManager, field("yOffset", &SmCameraManager::yOffset),
                   field("zOffset", &SmCameraManager::zOffset),
                   field("sensitivity", &SmCameraManager::sensitivity),
                   field("verticalClamp", &SmCameraManager::verticalClamp),
                   field("followAngleSpeed", &SmCameraManager::followAngleSpeed),
                   field("groundLayers", &SmCameraManager::groundLayers));
// The template may stay empty, since ShowLabel then builds a bare label object. The pool, the
// active list and the created count are run state and are left out.
REGISTER_COMPONENT(WorldLabelManager, field("labelTemplate", &WorldLabelManager::labelTemplate));
// Has no fields because Awake, ShowLabel and Setup fill its members at run time. Registering it
// lets a label template carry the component; ShowLabel adds one when the template has none.
REGISTER_COMPONENT(WorldLabelFollower);

// Each name repeats the first argument of a registration above. A new type needs both its own
// registration and an entry here.
REGISTRATION_MODULE(RegisterStealTypes, MonsterRarity, MonsterVariant, MonsterSheet, RebirthSheet,
                    CatwalkRateSheet, SerializableSet, SmRefData, RarityColors, Monster, SmAuthDoor,
                    SmLockButton, SmMonsterSlot, SmFloor, SmRoom, SmMap, Cauldron, SmCharacterMotor,
                    SmPlayerController, SmAIController, SmCameraManager, WorldLabelManager,
                    WorldLabelFollower);
