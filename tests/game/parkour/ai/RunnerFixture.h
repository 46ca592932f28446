#pragma once
// Runners in tiny scenes built in code: the real runner controllers on the real motor, dressed
// as bare figures with the character's animator (no skin content), a stand-in level driver that
// records removals, checkpoints that hand out routes, and routes written into a temporary
// content folder.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Random.h"
#include "game/parkour/ai/AITypes.h"
#include "game/parkour/ai/ColorBlockAIController.h"
#include "game/parkour/ai/FollowStepAIController.h"
#include "game/parkour/ai/IColorBlockBoard.h"
#include "game/parkour/ai/IRunnerCheckpoint.h"
#include "game/parkour/ai/IRunnerLevel.h"
#include "game/parkour/motor/IMotorLevel.h"
#include "game/skins/CharacterSkin.h"
#include "support/TempDir.h"
#include "tests/game/parkour/motor/MotorFixture.h"

namespace hopscape_test {

// A bare figure with the character's animator, as every runner here wears.
inline CharacterSkin* BareFigure(engine::Transform& parent) {
    auto* model = engine::GameObject::Create("Model", &parent);
    auto* anim = model->AddComponent<engine::Animator>();
    anim->SetController(engine::AnimatorController::LoadContent("animators/Character.json", nullptr));
    return model->AddComponent<CharacterSkin>();
}

class BareFollowStep : public FollowStepAIController {
protected:
    CharacterSkin* CreateCharacter() override { return BareFigure(GetTransform()); }
};

class BareColorBlockRunner : public ColorBlockAIController {
protected:
    CharacterSkin* CreateCharacter() override { return BareFigure(GetTransform()); }
};

// Both what the runners and what the motor ask of a level driver.
class StandInRunnerLevel : public engine::Component, public IRunnerLevel, public IMotorLevel {
public:
    bool running = true, revive = true;
    int playerIdx = 0;
    engine::Ref<engine::Component> playerCp;
    std::vector<std::string> removals;  // reasons, in order
    bool IsRunning() const override { return running; }
    bool CanRevive() const override { return revive; }
    void OnPlayerReset() override {}
    int CurrCheckpointIdx() const override { return playerIdx; }
    ICheckpoint* PlayerCheckpoint() const override { return dynamic_cast<ICheckpoint*>(playerCp.get()); }
    void RemoveAI(BaseAIController& ai, const std::string& reason) override {
        removals.push_back(reason);
        engine::Destroy(&ai.GetGameObject());
    }
};

// A checkpoint zone (2 x 3 x 2 on `feet`) that hands out its routes in turn from the first.
class RouteCheckpoint : public engine::Component, public ICheckpoint, public IRunnerCheckpoint {
public:
    int index = 0;
    std::vector<std::string> routes;
    int next = 0, last = -1;
    int Index() const override { return index; }
    void GetPosAndRot(engine::Vector3& position, engine::Quaternion& rotation) const override {
        position = GetTransform().Position();
        rotation = GetTransform().Rotation();
    }
    const std::string& GetAIBehavior() override {
        static const std::string none;
        if (routes.empty()) return none;
        last = next % static_cast<int>(routes.size());
        ++next;
        return routes[static_cast<size_t>(last)];
    }
    int LastAIBehaviorIdx() const override { return last; }
};

// A colour-block board reduced to its safe cubes: the nearest on the ground plane, the first
// on a tie.
class StandInBoard : public engine::Component, public IColorBlockBoard {
public:
    std::vector<engine::Vector3> safe;
    engine::Vector3 GetRandomOffset() override { return {}; }
    std::optional<engine::Vector3> GetNearestCorrectPos(const engine::Vector3& at) const override {
        std::optional<engine::Vector3> best;
        float bestSqr = 0;
        for (const engine::Vector3& p : safe) {
            float sqr = (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
            if (!best || sqr < bestSqr) {
                best = p;
                bestSqr = sqr;
            }
        }
        return best;
    }
};

class RunnerTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        engine::ComponentRegistry::I().Clear();
        RegisterAITypes();
        library = std::make_shared<engine::ContentLibrary>(content.Path());
        engine::ContentLibrary::SetDefault(library);
        engine::Random::InitState(7);
    }
    void TearDown() override {
        engine::ContentLibrary::SetDefault(nullptr);
        MotorTest::TearDown();
    }

    // A route asset of (x, y, z, jump) footprints in its checkpoint's local space.
    struct Print {
        float x, y, z;
        bool jump = false;
    };
    void Route(const std::string& name, const std::vector<Print>& prints) {
        std::string text = R"({"$type": "AIBehavior", "footprints": [)";
        for (size_t i = 0; i < prints.size(); ++i) {
            const Print& p = prints[i];
            text += (i ? ", " : "") + std::string("{\"pos\": [") + std::to_string(p.x) + ", " +
                    std::to_string(p.y) + ", " + std::to_string(p.z) +
                    "], \"isJump\": " + (p.jump ? "true" : "false") + "}";
        }
        text += "]}";
        std::string path = content.File("assets/" + name + ".json");
        engine::AtomicFile::CreateDirectories(content.File("assets"));
        engine::AtomicFile::Write(path, text);
    }

    StandInRunnerLevel* RunnerLevel() {
        return engine::GameObject::Create("Level")->AddComponent<StandInRunnerLevel>();
    }
    static RouteCheckpoint* RouteCp(int index, const engine::Vector3& feet, std::vector<std::string> routes,
                                    float yaw = 0) {
        auto* zone = Zone("Checkpoint", feet + engine::Vector3(0, 1.5f, 0), {2, 3, 2},
                          engine::Quaternion::Euler(0, yaw, 0));
        zone->GetGameObject().SetName("Checkpoint" + std::to_string(index));
        auto* cp = zone->GetGameObject().AddComponent<RouteCheckpoint>();
        cp->index = index;
        cp->routes = std::move(routes);
        return cp;
    }
    // A runner of kind T standing at `feet`, settled for a few frames.
    template <class T>
    T* Runner(const engine::Vector3& feet, float yaw = 0) {
        auto* go = engine::GameObject::Create("Runner");
        go->SetTag("Player");
        go->SetLayer(CHARACTER_LAYER);
        go->GetTransform().SetPosition(feet);
        go->GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        go->AddComponent<engine::CharacterController>()->center = engine::Vector3(0, 1, 0);
        go->AddComponent<MovingPlatformSupport>()->platformMask = 1 << PLATFORM_LAYER;
        go->AddComponent<CharacterMotor>()->groundLayers = (1 << GROUND_LAYER) | (1 << PLATFORM_LAYER);
        return go->AddComponent<T>();
    }

    TempDir content{"hopscape-runners"};
    std::shared_ptr<engine::ContentLibrary> library;
};

}  // namespace hopscape_test
