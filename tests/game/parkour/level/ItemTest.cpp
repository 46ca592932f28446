// Skin pick-ups: the still model each offer shows, offers of owned skins going away, and what
// touching one does: the human player only, the confirm popup or the video by remote value, an
// earned video unlocking, saving and rebuilding the player, a declined one leaving it in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/Item.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"
#include "game/skins/SkinTypes.h"
#include "tests/game/parkour/control/ControllerFixture.h"
#include "tests/support/TempDir.h"

using engine::Vector3;

namespace {

// The parent folders are made first because an ofstream does not create them and would silently
// write nothing. The stream is a temporary, so it is flushed and closed at the end of the
// statement, before a library can read the file.
void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// A character model that dresses itself, and a pet posed off its origin at half size.
const char* CHARACTER = R"({"name": "Char1", "components": [{"type": "CharacterSkin"}],
    "children": [{"name": "Face", "components": [{"type": "MeshRenderer"}]}]})";
// Each part of this transform differs from the identity, so the still-model test can tell a pose
// that was reset from one carried over from the template.
const char* PET = R"({"name": "Pet1", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0],
    "scale": [0.5, 0.5, 0.5]}, "components": [{"type": "MeshRenderer", "fields": {"meshKind": "Box"}}]})";

// Fills in just the model name and leaves the other fields at their defaults. An empty name stands
// for a skin that has no model.
SkinInfo Info(const std::string& model) {
    SkinInfo info;
    info.model = model;
    return info;
}

class ItemTest : public hopscape_test::ControllerTest {
protected:
    // The order matters: the templates are written before the library over their folder becomes
    // the default, and the reference lists are filled before the profile is sized from them.
    void SetUp() override {
        ControllerTest::SetUp();
        engine::RegisterEngineTypes();
        RegisterSkinTypes();
        RegisterItemTypes();
        WriteFile(content.File("templates/Char1.json"), CHARACTER);
        WriteFile(content.File("templates/Pet1.json"), PET);
        engine::ContentLibrary::SetDefault(std::make_shared<engine::ContentLibrary>(content.Path()));
        ref = std::make_shared<RefData>();
        // A skin's id is its index in these lists, so id 1 is "Char1" or "Pet1", while backpack 1
        // has an empty model. The tests offer id 1 throughout.
        ref->characterInfos = {Info("Char0"), Info("Char1")};
        ref->backInfos = {Info(""), Info("")};
        ref->faceInfos = {Info("Face0")};
        ref->petInfos = {Info(""), Info("Pet1")};
        ref->Init();
        UserData::Delete();  // a fresh profile, also on disk
        // Sizes the selection data from the lists above, so pets get 2 entries. It has to follow
        // the delete, which would otherwise throw the sized data away.
        for (SkinType type : SKIN_TYPES)
            UserData::Cache().GetSkinSelectionData(type).Init(
                static_cast<int>(ref->GetSkinInfos(type).size()));
        Item::ResetHooks();
        engine::Settings::ClearOverrides();
    }
    // The popup and steal-mode hooks that tests install capture the test's locals by reference,
    // and those are gone by now, so the hooks are reset before anything else. The content folder
    // is a member and outlives this method.
    void TearDown() override {
        Item::ResetHooks();
        engine::Settings::ClearOverrides();
        UserData::Delete();  // the next test starts from a fresh profile, whatever was saved
        engine::ContentLibrary::SetDefault(nullptr);
        ControllerTest::TearDown();
    }

    // A pick-up with a container holding a leftover model, offering skin `id` of `type`.
    static Item* PickUp(SkinType type, int id) {
        // The leftover child gives CreateSkinItem something to clear. Tests that expect the
        // pick-up to vanish hold the result in an engine::Ref, which turns false on destruction,
        // where this raw pointer would dangle.
        auto* go = engine::GameObject::Create("Item");
        auto* item = go->AddComponent<Item>();
        item->modelContainer = engine::GameObject::Create("Models", &go->GetTransform());
        engine::GameObject::Create("Leftover", &item->modelContainer->GetTransform());
        item->CreateSkinItem(type, id);
        return item;
    }
    // Overrides this one key and hands every other key its caller's fallback. The value is
    // captured by copy because the lambda outlives this call.
    static void UnlockWithoutConfirm(bool value) {
        RemoteValues::getBool = [value](const std::string& key, bool fallback) {
            return key == Item::UNLOCK_WITHOUT_CONFIRM_KEY ? value : fallback;
        };
    }
    // A video service that grants (or declines) every video at once and records what it was asked.
    std::vector<std::string> videos;
    // The completion callback runs inside show itself, so an earned reward is handled before
    // OnTriggerEnter returns. The result is true even for a declined video, which keeps that case
    // apart from having no service at all.
    void Videos(bool earned) {
        RewardedVideo::show = [this, earned](std::function<void()> onCompleted, const std::string& why,
                                             const std::string& detail) {
            videos.push_back(why + " " + detail);
            if (earned) onCompleted();
            return true;
        };
    }

    hopscape_test::TempDir content{"items"};
    std::shared_ptr<RefData> ref;
};

TEST_F(ItemTest, TheOfferShowsOneStillModelAtTheContainersOrigin) {
    struct Case {
        SkinType type;
        int id;
        const char* model;  // "" : the skin has no model
    };
    const Case cases[] = {{SkinType::Character, 1, "Char1(Clone)"},
                          {SkinType::Pet, 1, "Pet1(Clone)"},
                          {SkinType::Backpack, 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Item* item = PickUp(c.type, c.id);
        EXPECT_EQ(item->type, c.type);
        EXPECT_EQ(item->id, c.id);
        engine::Transform& container = item->modelContainer->GetTransform();
        if (*c.model == '\0') {
            EXPECT_EQ(container.ChildCount(), 0) << "the leftover goes even without a new model";
            continue;
        }
        // An assertion rather than an expectation, because the next line dereferences the first
        // child.
        ASSERT_EQ(container.ChildCount(), 1);
        engine::Transform& model = *container.GetChild(0);
        EXPECT_EQ(model.GetGameObject().Name(), c.model);
        // The Char1 template does carry this component, so its absence shows that it was taken off
        // the displayed copy.
        EXPECT_EQ(model.GetGameObject().GetComponent<CharacterSkin>(), nullptr);
        EXPECT_EQ(model.LocalPosition(), Vector3::Zero());
        EXPECT_NEAR(engine::Quaternion::Angle(model.LocalRotation(), engine::Quaternion::Identity()), 0,
                    1e-3f);
        EXPECT_EQ(model.LocalScale(), Vector3::One());
    }
}

TEST_F(ItemTest, AnOfferOfAnOwnedSkinDisappearsWhenTheLevelStarts) {
    UserData::Cache().UnlockSkin(SkinType::Pet, 1, false);
    engine::Ref<Item> owned = PickUp(SkinType::Pet, 1);
    // The control case: it goes through the same frames but is not owned, so it has to survive.
    engine::Ref<Item> fresh = PickUp(SkinType::Character, 1);
    Frames(2);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(fresh);
}

TEST_F(ItemTest, OnlyTheHumanPlayerTriggersTheOffer) {
    std::vector<Item*> offered;
    Item::showUnlockSkinPopup = [&](Item& item) { offered.push_back(&item); };
    Item* item = PickUp(SkinType::Pet, 1);
    // A computer runner also has a motor and a controller, so this catches a check that looks
    // merely for a character. The crate below covers a collider with neither.
    CharacterMotor* runner = Character({5, 0, 0}, false);
    item->OnTriggerEnter(*runner->Controller());
    auto* untagged = engine::GameObject::Create("Crate")->AddComponent<engine::BoxCollider>();
    item->OnTriggerEnter(*untagged);
    EXPECT_TRUE(offered.empty());

    auto* player = Player();
    item->OnTriggerEnter(*player->Motor()->Controller());
    EXPECT_EQ(offered, std::vector<Item*>{item}) << "the confirm popup by default";
    // The popup hook here just records the offer, so being offered a skin must not by itself
    // unlock it.
    EXPECT_FALSE(UserData::Cache().IsOwned(SkinType::Pet, 1));
}

TEST_F(ItemTest, AnEarnedVideoUnlocksSavesWearsAndRebuildsThePlayer) {
    UnlockWithoutConfirm(true);
    Videos(true);
    Floor();
    auto* player = Player();
    // Taken before the touch, so the last check can demand exactly one rebuild more.
    int builtBefore = player->built;
    engine::Ref<Item> item = PickUp(SkinType::Pet, 1);
    Frames(1);
    item->OnTriggerEnter(*player->Motor()->Controller());
    EXPECT_EQ(videos, std::vector<std::string>{"UnlockSkinInGame Pet1"});
    Frames(1);
    EXPECT_FALSE(item);
    // Dropping the cache forces the checks below to read the saved profile instead of the values
    // still in memory. The reloaded pet data is then sized to 2 again, as SetUp did from the
    // reference list.
    UserData::ResetCache();  // what is on disk, read as at a launch
    UserData::Cache().GetSkinSelectionData(SkinType::Pet).Init(2);
    EXPECT_TRUE(UserData::Cache().IsOwned(SkinType::Pet, 1));
    EXPECT_EQ(UserData::Cache().GetSkinSelectionData(SkinType::Pet).equipId, 1);
    Frames(30);  // 0.2 s delay and the puff
    EXPECT_EQ(player->built, builtBefore + 1);
}

TEST_F(ItemTest, WithoutAParkourPlayerTheStealModeChangesTheSkin) {
    std::vector<float> delays;
    Item::changeStealSkin = [&](float delay) { delays.push_back(delay); };
    engine::Ref<Item> item = PickUp(SkinType::Character, 1);
    // Called directly because no player exists here to touch the item. The delay must reach the
    // hook unchanged: 0.5 in, 0.5 out.
    item->UnlockAndChangeSkin(SkinType::Character, 1, 0.5f);
    EXPECT_EQ(delays, std::vector<float>{0.5f});
    EXPECT_TRUE(UserData::Cache().IsOwned(SkinType::Character, 1));
    Frames(1);
    EXPECT_FALSE(item);
}

TEST_F(ItemTest, ADeclinedVideoLeavesThePickUpToBeTouchedAgain) {
    UnlockWithoutConfirm(true);
    Videos(false);
    auto* player = Player();
    engine::Ref<Item> item = PickUp(SkinType::Pet, 1);
    // The second round shows that a declined video does not leave the pick-up spent or locked.
    for (int i = 0; i < 2; ++i) {
        item->OnTriggerEnter(*player->Motor()->Controller());
        Frames(1);
        // Stops the test here if the item is gone, since the next round would dereference it.
        ASSERT_TRUE(item);
    }
    EXPECT_FALSE(UserData::Cache().IsOwned(SkinType::Pet, 1));
}

TEST_F(ItemTest, WithoutAVideoServiceThePickUpSaysSoAndStays) {
    UnlockWithoutConfirm(true);
    Floor();
    auto* player = Player();
    engine::Ref<Item> item = PickUp(SkinType::Pet, 1);
    // Capture starts before the touch so that the error falls inside it. No video hook is
    // installed in this test, which is what leads to the message.
    engine::LogCapture log;
    item->OnTriggerEnter(*player->Motor()->Controller());
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "UIManager missing, no video for Item: Pet1"), 1);
    Frames(1);
    EXPECT_TRUE(item);
    EXPECT_FALSE(UserData::Cache().IsOwned(SkinType::Pet, 1));
}

TEST_F(ItemTest, APickUpMetInTheAirOffersOnceTheCharacterHasLanded) {
    std::vector<Item*> offered;
    Item::showUnlockSkinPopup = [&](Item& item) { offered.push_back(&item); };
    Floor();
    auto* player = Player();
    CharacterMotor* motor = player->Motor();
    // The jump below needs a grounded start; without it the rest of the test would prove nothing.
    ASSERT_TRUE(motor->IsGrounded());
    Item* item = PickUp(SkinType::Pet, 1);

    // As the jump is taken: the press waits in the motor's input for its step.
    player->Jump();
    // The motor has not stepped since the jump was asked for, so it has not left the ground yet.
    // The offer must be held back even so.
    item->OnTriggerEnter(*motor->Controller());
    EXPECT_TRUE(offered.empty());
    Frames(10);
    ASSERT_TRUE(motor->IsJumping());
    item->OnTriggerEnter(*motor->Controller());  // touched again on the way up: still one offer
    EXPECT_TRUE(offered.empty()) << "no offer in the air, where it would take the controls";
    // The bound of about 120 frames turns a character that never lands into a failed check instead
    // of an endless loop.
    int frames = 0;
    while (!motor->IsGrounded() && frames++ < 120) Frames(1);
    // One more frame lets the item notice the landing, whichever of the two is updated first.
    Frames(1);
    EXPECT_EQ(offered, std::vector<Item*>{item}) << "once, on landing";
}

TEST_F(ItemTest, TheRewardDetailNamesTheKindAndId) {
    // The kind and the id are joined without a separator, the same form that the video test sees
    // after its reason.
    EXPECT_EQ(Item::RewardDetail(SkinType::Pet, 6), "Pet6");
    EXPECT_EQ(Item::RewardDetail(SkinType::Backpack, 0), "Backpack0");
    EXPECT_EQ(Item::RewardDetail(SkinType::Character, 12), "Character12");
}

}  // namespace
