#pragma once
// The front end's popups on the game's own content: the engine's, the data's, the items', the
// popups' and the home screen's types registered, content/ as the content library, the reference
// data loaded and a fresh profile. Suites register what else they show and build their scene.
#include <memory>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Settings.h"
#include "engine/tween/TweenManager.h"
#include "game/data/GameDataTypes.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/ui/home/HomeTypes.h"
#include "game/ui/popups/PopupTypes.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

class FrontEndTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::TweenManager::I().Reset();
        engine::RegisterEngineTypes();
        RegisterGameDataTypes();
        RegisterItemTypes();
        RegisterPopupTypes();
        RegisterHomeTypes();
        engine::ContentLibrary::SetDefault(
            std::make_shared<engine::ContentLibrary>(std::string(HOPSCAPE_TEST_SOURCE_DIR) + "/../content"));
        ref = RefData::LoadAsset(RefData::AssetPath());
        ref->Init();
        UserData::ResetCache();
        UserData::Cache().Init(*ref);
    }
    void TearDown() override {
        engine::Settings::ClearOverrides();
        engine::TweenManager::I().Reset();
        UserData::ResetCache();
        engine::ContentLibrary::SetDefault(nullptr);
        RuntimeTest::TearDown();
    }

    std::shared_ptr<RefData> ref;
};

}  // namespace hopscape_test
