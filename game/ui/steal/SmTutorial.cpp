/*
 * Runs the guided steps as one coroutine that starts at the saved step and polls the live game
 * each frame until a step's goal holds. A finished step raises the shared step number and saves
 * it, and the next block in Run then picks up that number. One arrow object serves the steps after
 * the first and is stretched from the player to the current target. The HUD waits for the finished
 * flag or for this component to disappear, so exits from Run set the flag before destroying
 * anything.
 */
#include "game/ui/steal/SmTutorial.h"

#include <limits>

#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/lib/core/Fu.h"
#include "game/steal/Monster.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/ui/steal/SmUIManager.h"

using engine::Vector3;

void SmTutorial::SaveStep(int value) {
    SmData& record = SmData::Load();
    record.tutorialStep = value;
    SmData::Write();
    engine::EventLog::Write("tutorial_step", {{"step", value}});
}

// Shows the guide whose index equals the value and hides the others, so -1 hides them all.
void SmTutorial::SetStepUI(int value) {
    for (size_t i = 0; i < guideStepUIs.size(); ++i) {
        if (guideStepUIs[i]) guideStepUIs[i]->SetActive(static_cast<int>(i) == value);
    }
}

void SmTutorial::PointArrow(const Vector3& from, const Vector3& to) {
    if (!arrow) return;
    engine::Transform& t = arrow->GetTransform();
    const Vector3 d = to - from;
    // The length goes into the z scale at twice the distance: a target 3 units away gives a z
    // scale of 6.
    t.SetPosition(from + arrowOffset);
    // A near-zero direction has no heading to look along, so the last rotation stays when the two
    // points are within about 0.0001 units.
    if (d.SqrMagnitude() > 1e-8f) t.SetRotation(engine::Quaternion::LookRotation(d));
    t.SetLocalScale(Vector3(1, 1, 2 * d.Magnitude()));
}

// Saves the index of the next step, not the one just done: finishing step 0 stores 1.
void SmTutorial::Complete() {
    ++step;
    SaveStep(step);
}

void SmTutorial::Start() {
    StartSequence(Run());
}

engine::Sequence SmTutorial::Run() {
    step = SmData::Cache().tutorialStep;
    if (step > SmData::TUTORIAL_LAST_STEP) {
        finished = true;
        engine::Destroy(&GetGameObject());
        co_return;
    }
    co_await engine::NextFrame();
    SmMap* map = SmMap::I();
    engine::Ref<SmPlayerController> player = map ? map->Player() : nullptr;
    // Ends without saving, so the same step is offered again next time.
    if (!player) {
        finished = true;
        co_return;
    }
    SmUIManager* hud = SmUIManager::I();
    if (step == 0) {
        SetStepUI(0);
        if (hud) hud->SetTutorialUI(true);
        co_await engine::NextFrame();
        const Vector3 origin = player->GetTransform().Position();
        auto moved = [player, origin] {
            // A lost player also ends the wait; otherwise the step would hang.
            return !player || (player->GetTransform().Position() - origin).Magnitude() > MOVE_DISTANCE;
        };
        co_await engine::WaitUntil(moved);
        if (hud) hud->SetTutorialUI(false);
        Complete();
    }
    arrow = guideArrowTemplate ? engine::Instantiate(guideArrowTemplate, &GetTransform())
                               : engine::GameObject::Create("GuideArrow", &GetTransform());
    if (step == 1) {
        SetStepUI(1);
        while (player && SmData::Cache().monsters.empty()) {
            // The chosen monster is kept while it is unowned or owned by this player, even if a
            // cheaper one appears. It is replaced once it is gone or someone else owns it.
            if (!monsterToBuy || (monsterToBuy->Owner() && monsterToBuy->Owner() != player.get())) {
                monsterToBuy = nullptr;
                int64_t cheapest = std::numeric_limits<int64_t>::max();
                float nearest = 0;
                for (const auto& m : map->FreeMonsters()) {
                    if (!m) continue;
                    const float d =
                        Bramble::Fu::XZSqr(m->GetTransform().Position(), player->GetTransform().Position());
                    // Lowest price wins and a tie goes to the smaller distance: with prices 250,
                    // 100 and 100, the nearer of the two at 100 is taken. The first candidate wins
                    // on price, so the starting value of nearest is not used.
                    if (m->Price() < cheapest || (m->Price() == cheapest && d < nearest)) {
                        monsterToBuy = m;
                        cheapest = m->Price();
                        nearest = d;
                    }
                }
            }
            if (monsterToBuy)
                PointArrow(player->GetTransform().Position(), monsterToBuy->GetTransform().Position());
            co_await engine::NextFrame();
        }
        Complete();
    }
    if (step == 2) {
        SetStepUI(2);
        while (player && player->Room() && !player->Room()->IsLocked()) {
            PointArrow(player->GetTransform().Position(), player->Room()->LockButtonPos());
            co_await engine::NextFrame();
        }
        Complete();
    }
    if (step == 3) {
        SetStepUI(3);
        // Baseline for this step: the loop below runs until the saved amount differs from it.
        const int64_t money = SmData::Cache().money;
        engine::Ref<SmMonsterSlot> targetSlot;
        float best = 0;
        if (player && player->Room()) {
            for (SmMonsterSlot* slot : player->Room()->GetSlots()) {
                if (!slot->HasMonster()) continue;
                const float d =
                    Bramble::Fu::XZSqr(slot->GetTransform().Position(), player->GetTransform().Position());
                // Picks the nearest occupied slot once, on entry; the arrow does not switch slots
                // later.
                if (!targetSlot || d < best) {
                    targetSlot = slot;
                    best = d;
                }
            }
        }
        while (targetSlot && player && SmData::Cache().money == money) {
            PointArrow(player->GetTransform().Position(), targetSlot->GetTransform().Position());
            co_await engine::NextFrame();
        }
        Complete();
    }
    SetStepUI(-1);
    if (arrow) engine::Destroy(arrow.get());
    finished = true;
    engine::Destroy(&GetGameObject());
}
