/*
 * Writes two runner templates into a temporary folder, makes that folder the default content
 * library and points the reference data at the templates by name. A level under test can then
 * spawn runners through the installed start hook as it would from real content. Component types
 * are registered before any template is written, and the profile, the hook and the random seed are
 * put in a known state last. Because the library, the hook and the profile cache are global,
 * TearDown undoes them before the base fixture's own.
 */
#pragma once
// Levels built in code around a real player, with a temporary content folder for what they load:
// the runner templates (bare-figure runners of both kinds) and whatever a test writes, and
// reference data naming them. The runners' spawner is installed; tests may take it out.
#include <memory>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Random.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/ai/AITypes.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/LevelTypes.h"
#include "game/parkour/level/RunnerSpawner.h"
#include "game/parkour/motor/MotorTypes.h"
#include "support/TempDir.h"
#include "tests/game/parkour/ai/RunnerFixture.h"
#include "tests/game/parkour/control/ControllerFixture.h"

namespace hopscape_test {

// These strings must match the "type" values that SetUp writes into the templates, since that is
// how a template finds its component.
inline void RegisterBareRunners() {
    auto& registry = engine::ComponentRegistry::I();
    registry.AddComponent<BareFollowStep>("BareFollowStep");
    registry.AddComponent<BareColorBlockRunner>("BareColorBlockRunner");
}

class LevelContentTest : public ControllerTest {
protected:
    // Each name serves as the template's file name, its object name and its entry in the reference
    // data.
    static constexpr const char* FOLLOW_STEP_RUNNER = "TestRunner";
    static constexpr const char* COLOR_BLOCK_RUNNER = "BoardRunner";

    void SetUp() override {
        ControllerTest::SetUp();
        engine::RegisterEngineTypes();
        RegisterMotorTypes();
        RegisterAITypes();
        RegisterLevelTypes();
        RegisterBareRunners();
        library = std::make_shared<engine::ContentLibrary>(content.Path());
        engine::ContentLibrary::SetDefault(library);
        for (auto [name, type] : {std::pair{FOLLOW_STEP_RUNNER, "BareFollowStep"},
                                  std::pair{COLOR_BLOCK_RUNNER, "BareColorBlockRunner"}}) {
            // The first pass writes templates/TestRunner.json with BareFollowStep as its last
            // component. The ground mask 513 is 512 + 1, so it includes the platform mask's bit.
            Write(std::string("templates/") + name + ".json",
                  std::string(R"({"name": ")") + name + R"(", "tag": "Player", "layer": 8, "components": [
                    {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
                    {"type": "MovingPlatformSupport", "fields": {"platformMask": 512}},
                    {"type": "CharacterMotor", "fields": {"groundLayers": 513}},
                    {"type": ")" +
                      type + R"("}]})");
        }
        ref = std::make_shared<RefData>();
        ref->followStepAITemplate = FOLLOW_STEP_RUNNER;
        ref->colorBlockAITemplate = COLOR_BLOCK_RUNNER;
        ref->Init();
        UserData::ResetCache();
        UserData::Delete();
        GameManager::startRunners = RunnerSpawner::StartRunners;
        // Seeded last, so each test body starts from the same point in the random sequence.
        engine::Random::InitState(21);
    }
    void TearDown() override {
        GameManager::startRunners = nullptr;
        UserData::ResetCache();
        engine::ContentLibrary::SetDefault(nullptr);
        ControllerTest::TearDown();
    }
    // Cutting the path at its last slash gives the folder to create, so a file in a new subfolder
    // can be written directly.
    void Write(const std::string& relative, const std::string& text) {
        std::string path = content.File(relative);
        engine::AtomicFile::CreateDirectories(path.substr(0, path.rfind('/')));
        engine::AtomicFile::Write(path, text);
    }

    TempDir content{"hopscape-level-content"};
    std::shared_ptr<engine::ContentLibrary> library;
    std::shared_ptr<RefData> ref;
};

}  // namespace hopscape_test
