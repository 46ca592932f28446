// Objects leave their scene from anywhere in it (destroyed, moved to the persistent scene)
// while the scene keeps every other object in creation order. Closing a scene takes time in
// its object count (bench/ shows it); this holds the bookkeeping that makes that so.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

using SceneClose = hopscape_test::RuntimeTest;

TEST_F(SceneClose, ObjectsLeaveInAnyOrderAndTheRestKeepTheirOrder) {
    Scene& scene = Runtime::I().ActiveScene();
    std::vector<GameObject*> made;
    for (int i = 0; i < 300; ++i) {
        // Every third object is a child of the one before, so whole subtrees leave too.
        Transform* parent = i % 3 == 2 ? &made.back()->GetTransform() : nullptr;
        made.push_back(GameObject::Create("o" + std::to_string(i), parent));
    }
    std::mt19937 random(7);
    std::vector<GameObject*> expected = made;
    for (int round = 0; round < 120; ++round) {
        GameObject* victim = expected[std::uniform_int_distribution<size_t>(0, expected.size() - 1)(random)];
        std::vector<GameObject*> gone{victim};
        for (GameObject* o : expected) {
            for (Transform* t = o->GetTransform().Parent(); t; t = t->Parent()) {
                if (&t->GetGameObject() == victim) gone.push_back(o);
            }
        }
        DestroyImmediate(victim);
        std::erase_if(expected,
                      [&](GameObject* o) { return std::find(gone.begin(), gone.end(), o) != gone.end(); });
        ASSERT_EQ(scene.AllObjects(), expected) << "round " << round;
        if (expected.size() < 10) break;
    }
    // One more object goes to the end; one root moves to the persistent scene.
    GameObject* late = GameObject::Create("late");
    expected.push_back(late);
    EXPECT_EQ(scene.AllObjects(), expected);
    DontDestroyOnLoad(late);
    expected.pop_back();
    EXPECT_EQ(scene.AllObjects(), expected);
    EXPECT_EQ(late->GetScene(), &Runtime::I().PersistentScene());

    scene.DestroyAll();
    EXPECT_TRUE(scene.AllObjects().empty());
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST_F(SceneClose, ABigFlatSceneClosesCompletely) {
    Scene& scene = Runtime::I().ActiveScene();
    GameObject* parent = GameObject::Create("parent");
    for (int i = 0; i < 20000; ++i) GameObject::Create("child", &parent->GetTransform());
    for (int i = 0; i < 20000; ++i) GameObject::Create("root");
    EXPECT_EQ(scene.AllObjects().size(), 40001u);
    Ref<GameObject> watch(parent);
    scene.DestroyAll();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(scene.AllObjects().empty());
}
