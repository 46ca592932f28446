// The level's kept runners: a body lent again starts as a new runner would (its look, place,
// route, checkpoint, motor, capsule and animator hold nothing of the runner before), whoever
// held on to the last runner lets go, and the spawner and the level lend and take back the
// kept bodies in play. Levels are built in code around a real player, with two character
// skins, a backpack and a pet written into a temporary content folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/PrimitiveCharacter.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/RunnerPool.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/skins/SkinTypes.h"
#include "tests/game/parkour/level/LevelContentFixture.h"

using namespace engine;

namespace {

// Each test prepares its content in SetUp, builds a level with Level and puts a RunnerPool on the
// GameManager's own object. Bodies then go out through the pool's Lend or through RunnerSpawner,
// and come back through GiveBack or the level's RemoveAI. A returned body counts as free only once
// the frame has ended, so the tests run a frame before they look for it. The reuse test first
// dirties a runner in many ways and then compares the next one with template values and a newly
// made animator.
constexpr const char* RUNNER = "PooledRunner";

// The part parents are given as paths from the root, so for Char1 slot 1 reads "Char1/Back" and
// slot 3 "Char1/Pet". They must match the two children below, under which the tests later count
// the parts a runner wears. The body colour is what tells one character's figure from the other's.
std::string CharacterTemplate(const std::string& name, const std::string& body) {
    return R"({"name": ")" + name + R"(",
      "components": [
        {"type": "CharacterSkin", "fields": {"partParents": {"items": [null, ")" +
           name + R"(/Back", null, ")" + name + R"(/Pet"]}}},
        {"type": "PrimitiveCharacter", "fields": {"bodyColor": ")" +
           body + R"("}},
        {"type": "Animator", "fields": {"controllerPath": "animators/Character.json"}},
        {"type": "AnimatorPoseSource"}],
      "children": [
        {"name": "Back", "transform": {"position": [0, 1.2, -0.3]}},
        {"name": "Pet", "transform": {"position": [1, 0, -1]}}]})";
}

// One box is enough for a part: the tests only look at whether something hangs under the
// character's Back or Pet child.
std::string PartTemplate(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "MeshRenderer", "fields": {"meshKind": "Box"}}]})";
}

SkinInfo Info(const std::string& model) {
    SkinInfo info;
    info.model = model;
    return info;
}

class RunnerPoolTest : public hopscape_test::LevelContentTest {
protected:
    // ref->Init() comes last, once the templates are written and the skin lists filled. A test
    // that changes the lists afterwards has to call it again.
    void SetUp() override {
        LevelContentTest::SetUp();
        RegisterSkinTypes();
        GameManager::startRunners = nullptr;  // runners come by hand unless a test says so
        // The capsule's radius of 0.4 and height of 1.8 are the values the reuse test expects back
        // after a runner was scaled to half.
        Write(std::string("templates/") + RUNNER + ".json",
              std::string(R"({"name": ")") + RUNNER +
                  R"(", "tag": "Player", "layer": 8, "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 1.8}},
            {"type": "MovingPlatformSupport", "fields": {"platformMask": 512}},
            {"type": "CharacterMotor", "fields": {"groundLayers": 513}},
            {"type": "FollowStepAIController"}]})");
        Write("templates/Char0.json", CharacterTemplate("Char0", "#FF0000"));
        Write("templates/Char1.json", CharacterTemplate("Char1", "#0000FF"));
        Write("templates/Bag1.json", PartTemplate("Bag1"));
        Write("templates/Dog1.json", PartTemplate("Dog1"));
        Write("assets/Forward.json", R"({"$type": "AIBehavior", "footprints": [{"pos": [0, 0, 4]}]})");
        ref->followStepAITemplate = RUNNER;
        // A skin's place in its list is the id that Lend takes, so id 1 means Char1, Bag1 and Dog1
        // in these three lists.
        ref->characterInfos = {Info("Char0"), Info("Char1")};
        ref->backInfos = {Info(""), Info("Bag1")};
        ref->petInfos = {Info(""), Info("Dog1")};
        ref->defaultAIBehavior = "Forward";
        ref->Init();
    }

    // A level with revival of `count` checkpoints 10 m apart along +z, and a pool of `kept`.
    GameManager* Level(int count, int kept) {
        // The scene's loader adds nothing and reports success; everything in the level is created
        // by hand after the load.
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{"Level_7", empty}});
        EXPECT_TRUE(SceneManager::LoadScene("Level_7"));
        Box("Floor", {0, -0.5f, 100}, {60, 1, 260});
        Player();
        auto* driver = GameObject::Create("GameManager")->AddComponent<GameManager>();
        driver->gameType = GameType::Basic;
        driver->maxAINumber = kept;
        for (int i = 0; i < count; ++i) {
            // The zones are 2 m deep, so checkpoint 1 covers z 9 to 11. A runner lent at z 10
            // therefore stands inside it from its first frame.
            auto* zone = Zone("Checkpoint", {0, 1.5f, 10.0f * i}, {4, 3, 2});
            auto* cp = zone->GetGameObject().AddComponent<::Checkpoint>();
            cp->aiBehaviors = {"Forward"};
            driver->checkpoints.emplace_back(cp);
        }
        // One frame runs before the level is handed out, so a test's first calls meet a level that
        // has already been updated once.
        Frames(1);
        return driver;
    }
    // The pool goes on the GameManager's object. RunnerSpawner is given only the level, and still
    // lends from this pool.
    static RunnerPool* PoolOf(GameManager& level, int kept) {
        auto* pool = level.GetGameObject().AddComponent<RunnerPool>();
        EXPECT_TRUE(pool->Build(RUNNER, kept));
        return pool;
    }
    // A type without an entry gives -1, because 0 is a real id and a missing entry must not pass
    // for it.
    static int Shown(const CharacterSkin& skin, SkinType type) {
        auto it = skin.ids.find(type);
        return it == skin.ids.end() ? -1 : it->second;
    }
};

// The pool holds a single body, so the second Lend has to hand out the one that has just come
// back, and whatever was left on it shows.
TEST_F(RunnerPoolTest, ABodyLentAgainStartsAsANewRunnerWithNothingOfTheLastOne) {
    GameManager* level = Level(3, 1);
    RunnerPool* pool = PoolOf(*level, 1);
    ASSERT_EQ(pool->FreeBodies(), 1);

    // The first runner wears character 1 with a backpack and a pet, runs its route from
    // checkpoint 0 and ends its run in a state of every kind.
    auto* first =
        dynamic_cast<FollowStepAIController*>(pool->Lend({1, 1, 0, 1}, {0, 0, 0}, Quaternion::Identity()));
    ASSERT_NE(first, nullptr);
    // The name is put together from the four ids in the order they were lent, and is written anew
    // at each lending.
    EXPECT_EQ(first->GetGameObject().Name(), "AI_1_1_0_1");
    // Time for the runner to touch checkpoint 0, take its route and set off along it.
    Frames(20);
    CharacterMotor* motor = first->Motor();
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(first->footprints, nullptr) << "it took its checkpoint's route";
    ASSERT_NE(motor->CurrCP(), nullptr);
    Animator* anim = motor->Anim();
    ASSERT_NE(anim, nullptr);
    // A bool, a float and a trigger are set, so a reset that misses one kind of parameter is
    // noticed. The half second of Update then lets the state machine leave its first state.
    anim->SetBool(CharacterMotor::ANIM_CLIMBING, true);
    anim->SetFloat(CharacterMotor::ANIM_CLIMB_SPEED, 3);
    anim->SetTrigger(CharacterMotor::ANIM_DO_DEAD);
    anim->Update(0.5f);
    // The two locks are kept apart, and LockUpdate and LockInput are each checked on the next
    // runner.
    motor->AddLock("Held");
    motor->AddInputLock("Deaf");
    motor->SpringJump({0, 20, 5});
    motor->TrySetScale(0.5f);
    Frames(5);
    // A new animator of the character's controller, for its defaults.
    auto* fresh = GameObject::Create("Probe")->AddComponent<Animator>();
    fresh->SetController(AnimatorController::LoadContent("animators/Character.json", nullptr));
    // These checks guard the test itself. If the used animator still matched a new one, the
    // comparisons at the end would pass even without a reset.
    ASSERT_NE(anim->CurrentStateName(0), fresh->CurrentStateName(0)) << "the last runner's animator moved on";
    ASSERT_NE(anim->GetFloat(CharacterMotor::ANIM_CLIMB_SPEED),
              fresh->GetFloat(CharacterMotor::ANIM_CLIMB_SPEED));
    ASSERT_GT(first->GetTransform().Position().z, 0.5f);
    // The motor object lives on inside the kept body, so this reference empties only if giving
    // back cuts it on purpose.
    Ref<CharacterMotor> heldByAZipline(motor);
    const uint64_t firstId = first->GetInstanceID();
    GameObject* body = &first->GetGameObject();

    ASSERT_TRUE(pool->GiveBack(*first));
    Frames(1);
    EXPECT_EQ(pool->FreeBodies(), 1);
    EXPECT_FALSE(heldByAZipline) << "those who held the last runner let go, as of a destroyed one";
    // Models are kept by type and id, apart from the bodies, so each of the three the runner wore
    // is counted on its own.
    EXPECT_EQ(pool->FreeModels(SkinType::Character, 1), 1);
    EXPECT_EQ(pool->FreeModels(SkinType::Backpack, 1), 1);
    EXPECT_EQ(pool->FreeModels(SkinType::Pet, 1), 1);

    auto* second = dynamic_cast<FollowStepAIController*>(
        pool->Lend({0, 0, 0, 0}, {0, 0, 10}, Quaternion::Euler(0, 90, 0)));
    ASSERT_NE(second, nullptr);
    // The address stays the same while the instance id changes, so code that must tell one runner
    // from the next has to compare ids, not pointers.
    ASSERT_EQ(&second->GetGameObject(), body) << "the same body, kept";
    EXPECT_NE(second->GetInstanceID(), firstId) << "but a new runner to everyone else";

    // Look and place.
    EXPECT_EQ(body->Name(), "AI_0_0_0_0");
    CharacterSkin* skin = second->skin.get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetTransform().Parent(), &body->GetTransform());
    EXPECT_EQ(Shown(*skin, SkinType::Character), 0);
    EXPECT_EQ(Shown(*skin, SkinType::Backpack), 0);
    EXPECT_EQ(Shown(*skin, SkinType::Pet), 0);
    EXPECT_EQ(skin->GetTransform().Find("Back")->ChildCount(), 0) << "no backpack of the last runner";
    EXPECT_EQ(skin->GetTransform().Find("Pet")->ChildCount(), 0);
    // A character 1 model left on the body would be a second child here.
    EXPECT_EQ(body->GetTransform().ChildCount(), 1) << "one model only";
    const Color shirt = skin->GetComponent<PrimitiveCharacter>()->bodyColor;
    EXPECT_TRUE(shirt.r == 1 && shirt.b == 0) << "character 0's figure, not character 1's";
    EXPECT_EQ(skin->GetTransform().LocalScale(), Vector3::One()) << "its template's size, not the last scale";
    EXPECT_EQ(body->GetTransform().Position(), Vector3(0, 0, 10));

    // Route and checkpoint.
    EXPECT_EQ(second->footprints, nullptr);
    EXPECT_EQ(second->RouteName(), "");
    EXPECT_EQ(second->RouteIndex(), -1);
    EXPECT_EQ(second->CheckpointIndex(), -1);
    EXPECT_EQ(second->stuckTime, 0);

    // Motor and capsule.
    CharacterMotor* m = second->Motor();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CurrCP(), nullptr);
    EXPECT_FALSE(m->LockUpdate());
    EXPECT_FALSE(m->LockInput());
    EXPECT_FALSE(m->IsDead());
    EXPECT_FALSE(m->IsClimbing());
    EXPECT_FALSE(m->IsJumping());
    EXPECT_EQ(m->Scale(), 1);
    EXPECT_EQ(m->Controller()->radius, 0.4f);
    EXPECT_EQ(m->Controller()->height, 1.8f);
    EXPECT_EQ(m->Controller()->Velocity(), Vector3::Zero());
    EXPECT_FALSE(m->Controller()->IsGrounded());
    // The motor must let go of character 1's animator, which went back with its model, and drive
    // the one on character 0's.
    EXPECT_EQ(m->Anim(), skin->GetComponent<Animator>()) << "bound to the model it wears now";

    // Animator.
    Animator* now = m->Anim();
    // The trigger is read with GetBool like the two bools, and each is held against the new
    // animator rather than a value written here.
    for (int parameter :
         {CharacterMotor::ANIM_CLIMBING, CharacterMotor::ANIM_DO_DEAD, CharacterMotor::ANIM_GROUNDED})
        EXPECT_EQ(now->GetBool(parameter), fresh->GetBool(parameter)) << parameter;
    EXPECT_EQ(now->GetFloat(CharacterMotor::ANIM_CLIMB_SPEED),
              fresh->GetFloat(CharacterMotor::ANIM_CLIMB_SPEED));
    EXPECT_EQ(now->CurrentStateName(0), fresh->CurrentStateName(0));

    // And it runs as a new one: it takes the route of the checkpoint it stands at.
    Frames(3);
    EXPECT_NE(second->footprints, nullptr);
    EXPECT_EQ(second->CheckpointIndex(), 1);
}

TEST_F(RunnerPoolTest, TheSpawnerLendsKeptBodiesAndTheLevelTakesThemBack) {
    GameManager* level = Level(3, 1);
    RunnerPool* pool = PoolOf(*level, 1);
    Box("Wall", {0, 1.5f, 2.5f}, {8, 3, 1});  // every runner gets stuck and leaves

    BaseAIController* first = RunnerSpawner::SpawnFollowStep(*level);
    ASSERT_NE(first, nullptr);
    GameObject* body = &first->GetGameObject();
    EXPECT_EQ(pool->FreeBodies(), 0);
    ASSERT_EQ(level->AICount(), 1);
    // The name is noted so that the check after RemoveAI can show the body untouched until the
    // frame ends.
    const std::string firstName = body->Name();
    // The level stops counting the runner at once, while the pool gets the body back only at the
    // end of the frame.
    level->RemoveAI(*first, BaseAIController::REMOVED_STUCK);
    EXPECT_EQ(level->AICount(), 0);
    EXPECT_EQ(pool->FreeBodies(), 0) << "it stays in play to the end of the frame, as a destroyed one would";
    EXPECT_EQ(body->Name(), firstName);
    Frames(1);
    EXPECT_EQ(pool->FreeBodies(), 1);
    EXPECT_FALSE(body->ActiveInHierarchy());

    // With every body out the spawner makes one as before, and the level destroys it.
    BaseAIController* kept = RunnerSpawner::SpawnFollowStep(*level);
    BaseAIController* made = RunnerSpawner::SpawnFollowStep(*level);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&kept->GetGameObject(), body);
    EXPECT_NE(&made->GetGameObject(), body);
    // A raw pointer could not show that the extra runner was destroyed; this reference empties
    // when it is.
    Ref<GameObject> madeRef(&made->GetGameObject());
    level->RemoveAI(*made, BaseAIController::REMOVED_STUCK);
    level->RemoveAI(*kept, BaseAIController::REMOVED_STUCK);
    Frames(1);
    EXPECT_FALSE(madeRef);
    // Still one: the extra runner was not taken into the pool.
    EXPECT_EQ(pool->FreeBodies(), 1);
}

TEST_F(RunnerPoolTest, ALevelWithoutSkinsKeepsNothingAndRunnersAreMadeAsBefore) {
    // Init runs again so that the emptied character list takes effect before the level is built.
    ref->characterInfos.clear();
    ref->Init();
    GameManager* level = Level(3, 1);
    auto* pool = level->GetGameObject().AddComponent<RunnerPool>();
    EXPECT_FALSE(pool->Build(RUNNER, 1));
    EXPECT_EQ(pool->FreeBodies(), 0);
    // The search includes inactive objects, because a kept body is inactive and would otherwise be
    // overlooked.
    EXPECT_EQ(SceneManager::FindObjectOfType<FollowStepAIController>(true), nullptr) << "no body left behind";
    EXPECT_FALSE(pool->Build("NoSuchRunner", 1));
}

}  // namespace
