/*
 * Holds the list filling and sliding that both level selections call, keeping no state of its own.
 * Fill walks the buttons in order, giving each its saved progress and a random online count from a
 * range that sinks down the list. Switch runs two tweens side by side and uses the caller's flag
 * to refuse a second slide until the first completes.
 */
#include "game/ui/home/LevelMenus.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"

namespace LevelMenus {

void Fill(const std::vector<LevelSelectorUnit*>& units) {
    int min = ONLINE_MIN;
    int max = ONLINE_MAX;
    const RefData* ref = RefData::I();
    const UserData& user = UserData::Cache();
    for (LevelSelectorUnit* unit : units) {
        if (!unit || !unit->GetGameObject().ActiveInHierarchy()) continue;
        std::string scene = unit->SceneName();
        if (ref) {
            auto info = std::find_if(ref->levels.begin(), ref->levels.end(),
                                     [&](const LevelInfo& level) { return level.sceneName == scene; });
            // Levels with one checkpoint or none, and scenes missing from the level data, keep the
            // progress display they already have.
            if (info != ref->levels.end() && info->checkpointNumber > 1)
                unit->SetProgress(user.GetCurrentCheckpoint(scene), info->checkpointNumber);
        }
        unit->RandomOnline(min, max);
        // The second button draws from [2600, 4200). The floors stop the fall at [400, 600), so
        // the lower bound stays below the upper one however long the list is.
        max = std::max(max - ONLINE_MAX_STEP, ONLINE_MAX_FLOOR);
        min = std::max(min - ONLINE_MIN_STEP, ONLINE_MIN_FLOOR);
    }
}

void Switch(engine::RectTransform* outgoing, engine::RectTransform* incoming, bool& moving,
            engine::Object* owner) {
    if (moving || !outgoing || !incoming) return;
    moving = true;
    float width = static_cast<float>(engine::Device::ScreenWidth());
    engine::Ref<engine::RectTransform> out(outgoing);
    bool* flag = &moving;
    engine::Tweens::LocalMoveX(outgoing->GetTransform(), -width, SWITCH_TIME)
        ->SetEase(engine::Ease::InQuad)
        ->SetLink(owner)
        ->OnComplete([out, flag] {
            // Hidden only once off screen; the same callback reopens the flag for the next slide.
            if (out) out->GetGameObject().SetActive(false);
            *flag = false;
        });
    incoming->GetGameObject().SetActive(true);
    engine::Transform& in = incoming->GetTransform();
    engine::Vector3 p = in.LocalPosition();
    // Starting one screen width to the right discards the -width left by an earlier exit; height
    // and depth are kept.
    in.SetLocalPosition({width, p.y, p.z});
    engine::Tweens::LocalMoveX(in, 0, SWITCH_TIME)->SetEase(engine::Ease::InQuad)->SetLink(owner);
}

}  // namespace LevelMenus
