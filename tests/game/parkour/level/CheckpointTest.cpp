// Checkpoints: which skin each number offers, owned skins left out, and the runners' routes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/ai/AITypes.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/Item.h"
#include "game/parkour/level/ItemTypes.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

// Calls a checkpoint's methods one at a time on bare objects and judges them by the value
// returned, the lines logged and the child objects built. SetUp gives each test its own RefData
// and drops the cached profile; a test then edits ref or the cache, and the checkpoint is expected
// to see the change. The route check is a static hook that outlives a test, so SetUp makes it
// accept every route and TearDown clears it. Tests that install a default ContentLibrary put it
// back to null themselves, because TearDown does not.
class CheckpointTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ref = std::make_shared<RefData>();
        ref->defaultAIBehavior = "DefaultRoute";
        ref->Init();
        UserData::ResetCache();
        // Routes named by a test exist, with footprints, unless the test says otherwise.
        Checkpoint::footprintCount = [](const std::string&) { return 10; };
    }
    void TearDown() override {
        Checkpoint::footprintCount = nullptr;
        UserData::ResetCache();
        RuntimeTest::TearDown();
    }
    // Nothing numbers a checkpoint here, so the index is set by hand. No frame runs either: a test
    // that needs the checkpoint's start to have happened calls Frames itself.
    static ::Checkpoint* At(int index) {
        auto* cp = GameObject::Create("Checkpoint" + std::to_string(index))->AddComponent<::Checkpoint>();
        cp->index = index;
        return cp;
    }
    std::shared_ptr<RefData> ref;
};

TEST_F(CheckpointTest, EachKindIsOfferedAtItsOwnNumbers) {
    struct Case {
        SkinType type;
        int index;
        int kindCount;
        int id;  // -1: none offered
    };
    // The pet rows fit index / 7 + 1, wrapped at kindCount: 27 gives 3 + 1 = 4, while 34 gives 5
    // and wraps to 0 with five kinds. The backpack rows fit index / 7: 28 gives 4, which wraps to
    // 0 with four kinds. With a kindCount of 0 the pet at 13 is still 2, so the wrap must not
    // divide by it. For characters, 82 offers none although there are twenty kinds.
    const Case cases[] = {
        {SkinType::Character, 5, 20, 2},   {SkinType::Character, 12, 20, 1},
        {SkinType::Character, 75, 20, 13}, {SkinType::Character, 82, 20, -1},
        {SkinType::Character, 6, 20, -1},  {SkinType::Character, 0, 20, -1},
        {SkinType::Pet, 6, 5, 1},          {SkinType::Pet, 13, 5, 2},
        {SkinType::Pet, 27, 5, 4},         {SkinType::Pet, 34, 5, 0},
        {SkinType::Pet, 7, 5, -1},         {SkinType::Pet, 13, 0, 2},
        {SkinType::Backpack, 7, 4, 1},     {SkinType::Backpack, 21, 4, 3},
        {SkinType::Backpack, 28, 4, 0},    {SkinType::Backpack, 5, 4, -1},
        {SkinType::Face, 5, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " at " << c.index);
        EXPECT_EQ(::Checkpoint::OfferedSkinId(c.type, c.index, c.kindCount), c.id);
    }
}

TEST_F(CheckpointTest, AnOwnedSkinIsNotOffered) {
    // The item template is missing, so reaching for it shows in the log.
    ref->charItem = "NoSuchItem";
    auto reachedForItem = [](const LogCapture& log) {
        for (const LogEntry& e : log->entries)
            if (e.text.find("NoSuchItem") != std::string::npos) return true;
        return false;
    };
    UserData::Cache().GetSkinSelectionData(SkinType::Character).Init(14);  // a fresh profile: skin 0 only
    {
        // This half proves that the search of the log works; without it the check below that
        // nothing was reached for could pass for the wrong reason. The inner scope ends this
        // capture before the next one begins.
        LogCapture log;
        At(5)->CheckAndShowSkin();
        EXPECT_TRUE(reachedForItem(log)) << "skin 2 is due at checkpoint 5 and not owned";
    }
    UserData::Cache().UnlockSkin(SkinType::Character, 2, false);
    LogCapture log;
    auto* cp = At(5);
    cp->CheckAndShowSkin();
    EXPECT_FALSE(cp->charReward);
    EXPECT_FALSE(reachedForItem(log)) << "an owned skin is not offered";
}

TEST_F(CheckpointTest, ThePoseIsTheCheckpointsOwn) {
    auto* cp = At(3);
    cp->GetTransform().SetPosition({4, 2, -7});
    cp->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    Vector3 pos;
    Quaternion rot;
    cp->GetPosAndRot(pos, rot);
    EXPECT_EQ(pos, Vector3(4, 2, -7));
    EXPECT_NEAR(Quaternion::Angle(rot, Quaternion::Euler(0, 90, 0)), 0, 1e-3f);
}

TEST_F(CheckpointTest, RunnersTakeSuccessiveUsableRoutesFromARandomStart) {
    // An empty name counts 10 footprints here, so it has to be dropped for being empty, not for
    // its count.
    Checkpoint::footprintCount = [](const std::string& route) { return route == "Empty" ? 0 : 10; };
    auto* cp = At(2);
    cp->aiBehaviors = {"A", "Empty", "", "B", "C"};
    // The first request drops the unusable routes and picks the start, so it has to come before
    // the list is read.
    std::string first = cp->GetAIBehavior();
    EXPECT_EQ(cp->aiBehaviors, (std::vector<std::string>{"A", "B", "C"})) << "unusable routes dropped";
    const std::vector<std::string>& routes = cp->aiBehaviors;
    size_t start = std::find(routes.begin(), routes.end(), first) - routes.begin();
    ASSERT_LT(start, routes.size());
    // From B, at place 1 of three, the next four are C, A, B, C: four steps pass the end of the
    // list whatever the start.
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(cp->GetAIBehavior(), routes[(start + i) % routes.size()]);
}

TEST_F(CheckpointTest, WithoutUsableRoutesEveryRunnerGetsTheDefaultAndTheErrorIsLoggedEachTime) {
    // The hook turns down the default route as well, yet it is still handed out: the default does
    // not depend on having footprints.
    Checkpoint::footprintCount = [](const std::string&) { return -1; };
    auto* cp = At(9);
    cp->aiBehaviors = {"Gone"};
    LogCapture log;
    EXPECT_EQ(cp->GetAIBehavior(), "DefaultRoute");
    EXPECT_EQ(cp->GetAIBehavior(), "DefaultRoute");
    EXPECT_EQ(log->Count(LogLevel::Error, "No AIBehavior available for Checkpoint: 9"), 2);
}

TEST_F(CheckpointTest, TheRoutesAreReadWhenTheLevelStartsNotWhenTheFirstRunnerLeaves) {
    // Reading a route's file in play stalls the frame: the checkpoint reads its routes when it
    // starts, and what was read then is what runners get, even with the files gone since.
    RegisterAITypes();
    hopscape_test::TempDir content{"hopscape-routes"};
    auto library = std::make_shared<engine::ContentLibrary>(content.Path());
    engine::ContentLibrary::SetDefault(library);
    engine::AtomicFile::CreateDirectories(content.File("assets"));
    const std::string route = content.File("assets/Route_Two.json");
    engine::AtomicFile::Write(
        route, R"({"$type": "AIBehavior", "footprints": [{"pos": [0, 0, 1]}, {"pos": [0, 0, 2]}]})");
    engine::AtomicFile::Write(content.File("assets/Route_None.json"),
                              R"({"$type": "AIBehavior", "footprints": []})");
    // The hook from SetUp would accept all three names; without it the footprints come from the
    // route files. It has to go before the frame in which the checkpoint starts.
    Checkpoint::footprintCount = nullptr;
    auto* cp = At(4);
    cp->aiBehaviors = {"Route_Two", "Route_None", "Route_Missing"};
    Frames(1);
    std::remove(route.c_str());
    // Opened after the start, so the single error counted below comes from the request for a route
    // and not from the early read.
    LogCapture log;
    EXPECT_EQ(cp->GetAIBehavior(), "Route_Two");
    EXPECT_EQ(cp->aiBehaviors, (std::vector<std::string>{"Route_Two"})) << "empty and missing routes dropped";
    EXPECT_EQ(log->Count(LogLevel::Error, "Asset 'Route_Missing' does not load"), 1)
        << "a route that does not load is still reported when runners first ask for routes";
    engine::ContentLibrary::SetDefault(nullptr);
}

TEST_F(CheckpointTest, APreparedOfferIsShownWhenDueWithoutBuildingAndOnlyIfStillNotOwned) {
    engine::RegisterEngineTypes();
    RegisterItemTypes();
    hopscape_test::TempDir content{"hopscape-offers"};
    engine::ContentLibrary::SetDefault(std::make_shared<engine::ContentLibrary>(content.Path()));
    engine::AtomicFile::CreateDirectories(content.File("templates"));
    // The field names its target by a path from the template's root, so modelContainer ends up at
    // the copy's own child Model, where the skin's figure is put.
    engine::AtomicFile::Write(content.File("templates/Pick.json"), R"({"name": "Pick",
        "components": [{"type": "Item", "fields": {"modelContainer": "Pick/Model"}}], "children": [{"name": "Model"}]})");
    engine::AtomicFile::Write(content.File("templates/Char2.json"), R"({"name": "Char2"})");
    ref->charItem = "Pick";
    SkinInfo info;
    for (const char* name : {"Char0", "Char1", "Char2"}) {
        info.model = name;
        ref->characterInfos.push_back(info);
    }
    UserData::Cache().GetSkinSelectionData(SkinType::Character).Init(3);

    // The order matters: the unlock stays in the cached profile, so with the passes swapped the
    // second would begin with skin 2 already owned.
    for (bool ownedMeanwhile : {false, true}) {
        SCOPED_TRACE(ownedMeanwhile ? "owned meanwhile" : "still not owned");
        auto* cp = At(5);  // character skin 2 is due at checkpoint 5
        cp->PrepareOffers();
        ASSERT_EQ(cp->GetTransform().ChildCount(), 1);
        engine::GameObject* prepared = &cp->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_FALSE(prepared->ActiveSelf()) << "hidden until due";
        EXPECT_FALSE(cp->charReward);
        if (ownedMeanwhile) UserData::Cache().UnlockSkin(SkinType::Character, 2, false);
        cp->CheckAndShowSkin();
        EXPECT_EQ(cp->GetTransform().ChildCount(), 1) << "nothing built when the offer is due";
        if (ownedMeanwhile) {
            EXPECT_FALSE(cp->charReward) << "an owned skin is not offered";
            EXPECT_FALSE(prepared->ActiveSelf());
            continue;
        }
        ASSERT_EQ(cp->charReward.get(), prepared) << "the prepared pick-up, not a new one";
        EXPECT_TRUE(prepared->ActiveSelf());
        auto* item = prepared->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, SkinType::Character);
        EXPECT_EQ(item->id, 2);
        ASSERT_TRUE(item->modelContainer);
        ASSERT_EQ(item->modelContainer->GetTransform().ChildCount(), 1);
        EXPECT_EQ(item->modelContainer->GetTransform().GetChild(0)->GetGameObject().Name(), "Char2(Clone)");
    }
    engine::ContentLibrary::SetDefault(nullptr);
}

}  // namespace
