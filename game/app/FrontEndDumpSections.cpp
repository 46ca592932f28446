/*
 * Builds four named sections of the automation state dump. Each is a function handed to the
 * driver, so it reads the singletons and scene objects as they are when it is called. A missing
 * popup manager, transition or home screen gives an empty list, "none" or false, so a dump can be
 * taken in any scene.
 */
#include "game/app/FrontEndDumpSections.h"

#include <string>
#include <vector>

#include "engine/automation/AutomationDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/data/UserData.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/home/LevelSelectorUnit.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/popups/PopupManager.h"

namespace {

using Section = engine::Value;
using Obj = engine::Value::Object;

Section PopupsSection() {
    engine::Value::Array open;
    if (PopupManager* popups = PopupManager::I()) {
        for (const engine::Ref<Popup>& popup : popups->showing) {
            // An entry can be empty, and is left out, so the dump may list fewer popups than
            // showing holds.
            if (!popup) continue;
            // typeid on the popup itself, not on the reference to it, gives the class it was
            // created as, so each kind of popup is told apart in the dump.
            open.push_back(Obj{{"type", engine::ShortName(engine::DemangledName(typeid(*popup)))},
                               {"name", popup->GetGameObject().Name()},
                               {"open", popup->IsOpen()}});
        }
    }
    return open;
}

Section ProfileSection() {
    const UserData& user = UserData::Cache();
    engine::Value::Array levels;
    for (const UserLevelData& level : user.levels)
        levels.push_back(Obj{{"name", level.name}, {"cp", level.cp}});
    engine::Value::Array skins;
    // One entry for each kind in SKIN_TYPES, with the owned ids copied into a value array; a kind
    // with nothing owned still appears, with an empty list.
    for (SkinType kind : SKIN_TYPES) {
        const SkinSelectionData& selection = user.GetSkinSelectionData(kind);
        engine::Value::Array owned(selection.ownedId.begin(), selection.ownedId.end());
        skins.push_back(Obj{{"kind", SkinTypeName(kind)}, {"worn", selection.CurrentId()}, {"owned", owned}});
    }
    return Obj{{"name", user.Name()},
               {"avatar", user.avatarId},
               {"open_app", user.openApp},
               {"daily_index", user.dailyIndex},
               {"can_claim_daily", user.CanClaimDaily()},
               {"cheat", user.EnableCheat()},
               {"levels", levels},
               {"skins", skins}};
}

Section AppSection() {
    SceneTransition* transition = SceneTransition::I();
    // The loading flag wins over the object's state. With the flag clear, an object still active
    // reads "closing" and an inactive one "idle"; "none" means there is no transition object.
    return Obj{{"initialized", App::Initialized()},
               {"target_frame_rate", engine::Time::TargetFrameRate()},
               {"quality", App::QualityLevel()},
               {"transition", transition ? (transition->loading                        ? "loading"
                                            : transition->GetGameObject().ActiveSelf() ? "closing"
                                                                                       : "idle")
                                         : "none"}};
}

Section HomeSection() {
    engine::Value::Array buttons;
    for (LevelSelectorUnit* unit : engine::SceneManager::FindObjectsOfType<LevelSelectorUnit>(true)) {
        // The shown value looks at the whole hierarchy, so a button under a hidden parent reads
        // false even when its own object is on. A button without one of its text fields gives an
        // empty string there.
        buttons.push_back(Obj{{"path", unit->GetGameObject().Path()},
                              {"scene", unit->SceneName()},
                              {"shown", unit->GetGameObject().ActiveInHierarchy()},
                              {"progress", unit->progressText ? unit->progressText->text : std::string()},
                              {"online", unit->onlineNumber ? unit->onlineNumber->text : std::string()}});
    }
    HomeUI* home = HomeUI::I();
    bool gift = home && home->mysteryGift && home->mysteryGift->ActiveSelf();
    // The notice counts only together with the gift button: with the button off, gift_notice is
    // false even if the notice's own object is on.
    bool notice = gift && home->mysteryGiftNoti && home->mysteryGiftNoti->ActiveSelf();
    // The start count is static, so it is reported even when no home screen is open.
    return Obj{{"starts", HomeUI::startHomeCount},
               {"gift_button", gift},
               {"gift_notice", notice},
               {"level_buttons", buttons}};
}

}  // namespace

void InstallFrontEndDumpSections() {
    engine::AutomationDriver::SetDumpSection("popups", PopupsSection);
    engine::AutomationDriver::SetDumpSection("profile", ProfileSection);
    engine::AutomationDriver::SetDumpSection("app", AppSection);
    engine::AutomationDriver::SetDumpSection("home", HomeSection);
}
