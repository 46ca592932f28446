// The helpers of Utils and Fu that work on scene objects, sequences, tweens and animators.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/seq/SequenceScheduler.h"
#include "engine/tween/Tween.h"
#include "game/lib/core/Fu.h"
#include "game/lib/core/Utils.h"

using namespace engine;
using Bramble::Fu;
using Bramble::Utils;

namespace {

class Host : public Component {};

class SceneHelpers : public ::testing::Test {
protected:
    // Objects and sequences belong to the runtime, so a reset on both sides of a test keeps them
    // from reaching the next one. The tests therefore use plain pointers and delete nothing.
    void SetUp() override { Runtime::I().Reset(); }
    void TearDown() override { Runtime::I().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::I().Frame(1.0f / 60.0f);
    }
};

GameObject* Make(const char* name, GameObject* parent) {
    // Without a parent the object becomes a root of the scene.
    return GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
}

}  // namespace

TEST_F(SceneHelpers, RecursiveFindSearchesDepthFirst) {
    //  root
    //   |- a
    //   |   '- target_deep
    //   |- target
    //   '- b
    //       '- b_target (inside a match's subtree: not searched for All)
    GameObject* root = Make("root", nullptr);
    // Siblings are searched in the order in which they are created, so a has to be made before
    // target for the results below.
    GameObject* a = Make("a", root);
    Make("target_deep", a);
    GameObject* target = Make("target", root);
    Make("target_child", target);
    GameObject* b = Make("b", root);
    Make("b_target", b);

    EXPECT_EQ(Utils::RecursiveFindChild(root->GetTransform(), "target"), &target->GetTransform())
        << "exact names only without contain";
    EXPECT_EQ(Utils::RecursiveFindChild(root->GetTransform(), "target", true)->GetGameObject().Name(),
              "target_deep")
        << "a's subtree comes before a's next sibling";
    EXPECT_EQ(Utils::RecursiveFindChild(root->GetTransform(), "nothing"), nullptr);

    // target_child contains the text too, but it is left out because the search does not go below
    // a match. b is no match, so its child b_target is still found.
    auto all = Utils::RecursiveFindAllChild(root->GetTransform(), "target", true);
    std::vector<std::string> names;
    for (auto* t : all) names.push_back(t->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"target_deep", "target", "b_target"}));
}

TEST_F(SceneHelpers, DestroyAllChildrenLeavesTheParent) {
    GameObject* root = Make("root", nullptr);
    Make("x", root);
    // A grandchild, to show that removing z takes its own child along.
    Make("y", Make("z", root));
    Utils::DestroyAllChildren(root->GetTransform());
    // The result is read after a frame has run, so that destruction put off until the end of a
    // frame is done as well.
    Frames(1);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().AllObjects().size(), 1u);
}

TEST_F(SceneHelpers, WaitAllStartsEverythingAtOnceAndEndsWithTheLast) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> started;
    // The id and the time are copied into the coroutine, but the captured started is reached
    // through the lambda object, so wait has to outlive the sequences made from it.
    auto wait = [&](int id, float seconds) -> Sequence {
        started.push_back(id);
        co_await WaitSeconds(seconds);
    };
    std::vector<Sequence> list;
    list.push_back(wait(1, 0.5f));
    list.push_back(wait(2, 0.1f));
    Sequence all = Utils::WaitAll(*host, std::move(list));
    EXPECT_EQ(started, (std::vector<int>{1, 2})) << "started before the waiting sequence runs";
    auto h = host->StartSequence(std::move(all));
    // Frame 20 is past the 0.1 s wait but before the 0.5 s one, so the end of one part must not
    // end the whole.
    Frames(20);
    EXPECT_TRUE(h.IsRunning());
    // Now at frame 35, past the 30 frames of the longer wait. Run one after the other, the waits
    // would need 0.6 s, or 36 frames, and this check would fail.
    Frames(15);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SceneHelpers, GroundPlaneHelpersOnTransforms) {
    GameObject* a = Make("a", nullptr);
    GameObject* b = Make("b", nullptr);
    a->GetTransform().SetPosition({1, 5, 1});
    b->GetTransform().SetPosition({4, -2, 5});
    EXPECT_FLOAT_EQ(Fu::XZDistance(a->GetTransform(), b->GetTransform()), 5.0f);
    EXPECT_FLOAT_EQ(Fu::XZSqr(a->GetTransform(), b->GetTransform()), 25.0f);
    // Takes x and z from b and keeps a's own height of 5.
    Fu::SetXZ(a->GetTransform(), b->GetTransform());
    EXPECT_EQ(a->GetTransform().Position(), Vector3(4, 5, 5));
    // Changes the transform itself: the target is 3 away along z, so a step of 1 goes from 5 to 6.
    Fu::MoveTowards(a->GetTransform(), {4, 5, 8}, 1.0f);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(4, 5, 6));
    EXPECT_EQ(Fu::GetXZ(a->GetTransform()), Vector2(4, 6));
    EXPECT_EQ(Fu::cacheXZPos, Vector2(4, 6));
}

TEST_F(SceneHelpers, WaitForFinishAnimEndsOnAStateChangeOrARestart) {
    struct FakeAnimator : IAnimatorStateSource {
        AnimatorStateInfo info;
        AnimatorStateInfo GetCurrentAnimatorStateInfo(int) const override { return info; }
    };
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    for (int ending : {0, 1}) {
        // The sequence reads this object anew each frame, which is how later changes to info reach
        // it, so it has to finish before anim goes out of scope.
        FakeAnimator anim;
        anim.info = {42, 0.2f};
        auto h = host->StartSequence(Fu::WaitForFinishAnim(anim));
        // Going from 0.2 to 0.6 is normal playback and must not end the wait.
        anim.info.normalizedTime = 0.6f;
        Frames(3);
        EXPECT_TRUE(h.IsRunning());
        if (ending == 0) {
            anim.info.shortNameHash = 7;  // another state
        } else {
            // Within one state the time normally grows, so a fall from 0.6 to 0.1 means a new
            // start even though the hash is still 42.
            anim.info.normalizedTime = 0.1f;  // the state started over
        }
        Frames(1);
        EXPECT_FALSE(h.IsRunning()) << "ending " << ending;
    }
}

TEST_F(SceneHelpers, KillTweenOnlyTouchesActiveTweens) {
    // Writes 100 on reaching its end, so the tests can see whether GoToEnd was called.
    struct Value : Tween {
        int* at;
        explicit Value(int* at) : at(at) {}
        void GoToEnd() override { *at = 100; }
    };
    int v = 0;
    Value t(&v);
    Utils::KillTween(&t, true);
    EXPECT_EQ(v, 100);
    EXPECT_FALSE(t.IsActive());
    // Set to another value, because a second GoToEnd would otherwise write the same 100 and stay
    // hidden.
    v = 5;
    Utils::KillTween(&t, true);
    EXPECT_EQ(v, 5) << "a finished tween is left alone";
    // A null tween is accepted and ignored.
    Utils::KillTween(nullptr);
}
