// The front end's content-facing fields. Run state (the loading flag, running tweens, the
// preview's offset) is left out of files.
#include "game/ui/home/HomeTypes.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/skins/CharacterSkin.h"
#include "game/ui/home/FillPercentText.h"
#include "game/ui/home/HomeCameraRig.h"
#include "game/ui/home/HomeManager.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/home/LevelSelectorHome.h"
#include "game/ui/home/LevelSelectorPopup.h"
#include "game/ui/home/LevelSelectorUnit.h"
#include "game/ui/home/LoadGroup.h"
#include "game/ui/home/LoadingManager.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/home/TransitionScreenMotion.h"
#include "game/ui/popups/HomePopup.h"

REGISTER_COMPONENT(LoadGroup, field("icon", &LoadGroup::icon), field("sprites", &LoadGroup::sprites),
                   field("glows", &LoadGroup::glows));
REGISTER_COMPONENT(SceneTransition, field("loadGroup", &SceneTransition::loadGroup));
REGISTER_COMPONENT(TransitionScreenMotion, field("animator", &TransitionScreenMotion::animator),
                   field("curtain", &TransitionScreenMotion::curtain),
                   field("badge", &TransitionScreenMotion::badge),
                   field("edge", &TransitionScreenMotion::edge));
REGISTER_COMPONENT(LoadingManager, field("fillBar", &LoadingManager::fillBar));
// fill has to be set, because LateUpdate does nothing without it. label may stay empty when the
// component sits on the text's own object, where Awake finds it.
REGISTER_COMPONENT(FillPercentText, field("fill", &FillPercentText::fill),
                   field("label", &FillPercentText::label));
REGISTER_COMPONENT(HomeUI, field("hideOnInactive", &HomeUI::hideOnInactive),
                   field("mysteryGift", &HomeUI::mysteryGift),
                   field("mysteryGiftNoti", &HomeUI::mysteryGiftNoti), field("skinBtn", &HomeUI::skinBtn));
// The landscape pose has no field: Awake reads it from the camera object itself. Moving the camera
// in the scene therefore changes the landscape view, while these three values change only the
// portrait one.
REGISTER_COMPONENT(HomeCameraRig, field("portraitPosition", &HomeCameraRig::portraitPosition),
                   field("portraitRotation", &HomeCameraRig::portraitRotation),
                   field("portraitFieldOfView", &HomeCameraRig::portraitFieldOfView));
// The points must be in SkinType order, since MoveBySkinPopup uses the kind as the index.
// currentChar, the tweens and the offset are made at run time and have no field.
REGISTER_COMPONENT(HomeManager, field("myCharacterShowoffPoints", &HomeManager::myCharacterShowoffPoints));
REGISTER_COMPONENT(LevelSelectorUnit, field("sceneName", &LevelSelectorUnit::sceneName),
                   field("progress", &LevelSelectorUnit::progress),
                   field("progressText", &LevelSelectorUnit::progressText),
                   field("onlineNumber", &LevelSelectorUnit::onlineNumber),
                   field("remoteValueKey", &LevelSelectorUnit::remoteValueKey));
// These five field names appear again on LevelSelectorPopup, but the two registrations are
// separate, so a change meant for both screens has to be made in each.
REGISTER_COMPONENT(LevelSelectorHome, field("mainMenu", &LevelSelectorHome::mainMenu),
                   field("lavaMenu", &LevelSelectorHome::lavaMenu), field("units", &LevelSelectorHome::units),
                   field("lavaButton", &LevelSelectorHome::lavaButton),
                   field("backButton", &LevelSelectorHome::backButton));
// inherits<HomePopup>() ties the popup to its base, so the list below holds just the members named
// on LevelSelectorPopup itself: the same five as LevelSelectorHome plus closeButton.
REGISTER_COMPONENT(LevelSelectorPopup, inherits<HomePopup>(),
                   field("mainMenu", &LevelSelectorPopup::mainMenu),
                   field("lavaMenu", &LevelSelectorPopup::lavaMenu),
                   field("units", &LevelSelectorPopup::units),
                   field("lavaButton", &LevelSelectorPopup::lavaButton),
                   field("backButton", &LevelSelectorPopup::backButton),
                   field("closeButton", &LevelSelectorPopup::closeButton));

// Lists every component registered above by the same name. A new one needs its registration and an
// entry here.
REGISTRATION_MODULE(RegisterHomeTypes, LoadGroup, SceneTransition, TransitionScreenMotion, LoadingManager,
                    FillPercentText, HomeCameraRig, HomeUI, HomeManager, LevelSelectorUnit, LevelSelectorHome,
                    LevelSelectorPopup);
