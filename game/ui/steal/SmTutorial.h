#pragma once
// The steal mode's first minutes in four steps: move, buy a monster, lock the room, collect
// money. Each completed step is saved at once, so a player who leaves comes back to the first
// unfinished one, and a step whose goal is already met passes at once.
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"

class Monster;

class SmTutorial : public engine::Component {
public:
    static constexpr int TOTAL_STEPS = 4;
    static constexpr float MOVE_DISTANCE = 0.1f;

    engine::TemplateRef guideArrowTemplate;
    std::vector<engine::Ref<engine::GameObject>> guideStepUIs;
    engine::Vector3 arrowOffset{0, 0.25f, 0};

    static void SaveStep(int step);
    void SetStepUI(int step);
    int Step() const { return step; }
    bool Finished() const { return finished; }
    engine::GameObject* Arrow() const { return arrow.get(); }
    Monster* MonsterToBuy() const { return monsterToBuy.get(); }
    // Lays the arrow from `from` toward `to`.
    void PointArrow(const engine::Vector3& from, const engine::Vector3& to);

    void Start() override;

private:
    int step = 0;
    bool finished = false;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<Monster> monsterToBuy;
    engine::Sequence Run();
    void Complete();
};
