// A runner's random look: which skins it may wear and how its object is named.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/RefData.h"
#include "game/parkour/ai/BaseAIController.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

class RandomLookTest : public hopscape_test::RuntimeTest {};

TEST_F(RandomLookTest, AnyCharacterThePlainFaceAndABackpackAndPetHalfTheTime) {
    engine::Random::InitState(3);
    const std::vector<int> counts = {14, 6, 8, 14};  // character, backpack, face, pet
    int backpacks = 0, pets = 0;
    std::set<int> characters;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> ids = BaseAIController::RandomSkinIds(counts);
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_GE(ids[0], 0);
        EXPECT_LT(ids[0], 14);
        characters.insert(ids[0]);
        EXPECT_EQ(ids[2], 0) << "runners wear the plain face";
        for (int kind : {1, 3}) {
            EXPECT_GE(ids[kind], 0);
            EXPECT_LT(ids[kind], counts[kind]);
        }
        backpacks += ids[1] != 0;
        pets += ids[3] != 0;
    }
    EXPECT_EQ(characters.size(), 14u) << "every character skin turns up, owned or not";
    EXPECT_NEAR(backpacks, draws / 2.0, draws / 10.0);
    EXPECT_NEAR(pets, draws / 2.0, draws / 10.0);
    // With one skin of a kind (the plain one) there is nothing else to wear.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(BaseAIController::RandomSkinIds({3, 1, 1, 0})[1], 0);
}

TEST_F(RandomLookTest, TheRunnersObjectIsNamedAfterTheIdsItWears) {
    auto ref = std::make_shared<RefData>();
    ref->characterInfos.resize(5);
    ref->backInfos.resize(4);
    ref->petInfos.resize(3);
    ref->faceInfos.resize(2);
    ref->Init();
    engine::Random::InitState(5);
    std::vector<int> expected = BaseAIController::RandomSkinIds({5, 4, 2, 3});
    engine::Random::InitState(5);
    auto* go = engine::GameObject::Create("Runner");
    engine::LogCapture log;  // the skin templates do not exist here: the model is not built
    EXPECT_EQ(BaseAIController::CreateRandomCharacter(go->GetTransform()), nullptr);
    std::string name = "AI_" + std::to_string(expected[0]) + "_" + std::to_string(expected[1]) + "_0_" +
                       std::to_string(expected[3]);
    EXPECT_EQ(go->Name(), name);
}

}  // namespace
