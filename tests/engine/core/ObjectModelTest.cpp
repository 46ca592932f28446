/*
 * Checks the order in which component hooks run and how game objects are switched, destroyed,
 * searched and referred to. Recorder appends its tag and the hook's name to the shared journal; a
 * test acts on objects or runs frames, then compares the whole journal with an expected list, so
 * an extra, lost or misplaced call fails it. Tests clear the journal between steps, so that a
 * comparison covers just the calls since the last clear. The last test leaves components aside and
 * adds and removes runtime systems while a frame is stepping through them.
 */
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

// Kept outside the components, because a component may already be destroyed when its last entries
// are read.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class Plain : public Component {};

// Switches another object on from its own OnEnable: activation within activation.
class Switcher : public Component {
public:
    // Null until the test sets it after AddComponent, which has by then already run OnEnable once;
    // hence the check below.
    GameObject* target = nullptr;
    void OnEnable() override {
        journal.push_back("s.OnEnable");
        if (target) target->SetActive(true);
    }
};

class ObjectModel : public RuntimeTest {
protected:
    void SetUp() override {
        // The base reset comes first: should it end leftover objects, their hooks still write to
        // the journal, and clearing afterwards drops those entries.
        RuntimeTest::SetUp();
        journal.clear();
    }
};

}  // namespace

TEST_F(ObjectModel, HooksRunInLifecycleOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // On an active object AddComponent runs Awake and OnEnable before it returns; Start waits for
    // the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectModel, InactiveObjectsDeferAwakeAndSkipUpdates) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    // The parent goes off before the component is added; the other way round, Awake and OnEnable
    // would run inside AddComponent.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    Frames(2);
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";
    EXPECT_FALSE(child->ActiveInHierarchy());
    // ActiveSelf reads the child's own switch, which was not touched, while ActiveInHierarchy
    // counts the parent's too.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    // The deferred Awake runs inside SetActive, with no frame in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(ObjectModel, ObjectsSwitchedOnFromAnOnEnableLeaveTheOuterListWhole) {
    // P's children are A (which switches Q on), B and C; Q has two children of its own. Q's
    // activation runs inside P's, and neither may lose or repeat a child of the other.
    GameObject* q = GameObject::Create("Q");
    for (const char* tag : {"q1", "q2"})
        GameObject::Create(tag, &q->GetTransform())->AddComponent<Recorder>(tag);
    GameObject* p = GameObject::Create("P");
    // The Switcher wakes with a null target, so building the tree does not touch Q; the target
    // counts from the next activation on.
    GameObject::Create("A", &p->GetTransform())->AddComponent<Switcher>()->target = q;
    for (const char* tag : {"b", "c"})
        GameObject::Create(tag, &p->GetTransform())->AddComponent<Recorder>(tag);
    p->SetActive(false);
    // Q is a root of its own, so switching P off leaves it on. It must be off when a round starts,
    // or the Switcher's SetActive would change nothing and q1 and q2 would journal no OnEnable.
    q->SetActive(false);
    journal.clear();
    for (int round = 0; round < 2; ++round) {  // the second time on kept storage
        SCOPED_TRACE(round);
        p->SetActive(true);
        // Q's children come between A's entry and b because the nested SetActive finishes before
        // P's walk goes on to B and C.
        EXPECT_EQ(journal, (std::vector<std::string>{"s.OnEnable", "q1.OnEnable", "q2.OnEnable", "b.OnEnable",
                                                     "c.OnEnable"}));
        journal.clear();
        p->SetActive(false);
        q->SetActive(false);
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"b.OnDisable", "c.OnDisable", "q1.OnDisable", "q2.OnDisable"}));
        journal.clear();
    }
}

TEST_F(ObjectModel, DisabledComponentGetsNoStartUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before any frame has run, so Start is still owed; the clear then drops the entries
    // made so far.
    r->SetEnabled(false);
    journal.clear();
    Frames(2);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectModel, AComponentThatWaitedInactiveStartsOnceWhenItComesIntoPlay) {
    // Put away before its first frame, as a pool keeps what it built: it waits out of the
    // frame's work and starts once, in the first frame it is in play, however often it was
    // switched on and off before.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("A", &holder->GetTransform());
    go->AddComponent<Recorder>();
    // No frame has run yet, so the component has had Awake and OnEnable but not Start.
    holder->SetActive(false);
    Frames(3);
    journal.clear();
    holder->SetActive(true);
    holder->SetActive(false);
    go->SetActive(false);
    // The holder is on again but the object's own switch is off, so this call adds no entry and
    // the frame has nothing to start.
    holder->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.OnDisable"})) << "no Start while it is off";
    journal.clear();
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    // Three switches give three entries, then the first frame in play gives one Start with its
    // updates, and the second frame updates alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                                                 "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectModel, AnObjectThatReleasesItsRefsReadsAsGoneToOldRefsOnly) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> before(go);
    const uint64_t id = go->GetInstanceID();
    // The object stays alive; only the Refs taken up to now read as empty, and one made afterwards
    // works as usual.
    go->ReleaseRefs();
    EXPECT_FALSE(before) << "as if it had been destroyed";
    Ref<GameObject> after(go);
    EXPECT_EQ(after.get(), go);
    EXPECT_EQ(go->GetInstanceID(), id) << "releasing keeps the id";
    GameObject* newer = GameObject::Create("B");
    // B was created later and so had the higher id; renumbering A takes a fresh id above B's.
    go->Renumber();
    EXPECT_GT(go->GetInstanceID(), newer->GetInstanceID()) << "renumbered, it is the newest";
    EXPECT_TRUE(after) << "renumbering keeps the Refs";
}

TEST_F(ObjectModel, DestroyWaitsForEndOfFrameAndEmptiesRefs) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", &go->GetTransform());
    child->AddComponent<Recorder>("b");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    // Uses up Start, so that the list compared below holds only what the frame of the Destroy
    // brings.
    Frames(1);
    journal.clear();

    // Only marks the object: its child still gets Update and LateUpdate in the coming frame, then
    // OnDisable and OnDestroy as that frame ends.
    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Update", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(ObjectModel, DestroyImmediateOfComponentKeepsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    go->AddComponent<Plain>();
    journal.clear();
    DestroyImmediate(r);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Plain>(), nullptr);
    // The destroyed Recorder had not had its Start yet, so this frame would reach a dead component
    // if its pending entry had stayed behind.
    Frames(1);  // no stale schedule entry
}

TEST_F(ObjectModel, SelfDestroyDuringUpdateIsSafe) {
    struct Suicidal : Component {
        // Destroys the object, and this component with it, while the update pass is still inside
        // the call.
        void Update() override { DestroyImmediate(&GetGameObject()); }
    };
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Suicidal>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>("b");
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);
    // One Update per frame: removing A in the first pass must neither skip B, which comes after
    // it, nor run it twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 2);
}

TEST_F(ObjectModel, ComponentSearchesFollowTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    auto* deep = leaf->AddComponent<Plain>();
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), deep);
    // The upward search begins at the object itself, so the leaf finds its own component.
    EXPECT_EQ(leaf->GetComponentInParent<Plain>(), deep);
    mid->SetActive(false);
    // With Mid off, the leaf is inactive in the hierarchy and the plain search passes over it; the
    // true argument includes inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Plain>(true), deep);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
    EXPECT_EQ(SceneManager::GetActiveScene().FindByPath("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(SceneManager::GetActiveScene().FindByPath("Root/Nope"), nullptr);
}

TEST_F(ObjectModel, ComponentsThatNeverWokeGetNoOnDestroy) {
    GameObject* go = GameObject::Create("Sleeping");
    go->SetActive(false);
    go->AddComponent<Recorder>("s");
    // Without an Awake there is nothing to pair with, so neither OnDisable nor OnDestroy is
    // journaled.
    DestroyImmediate(go);
    EXPECT_TRUE(journal.empty());
}

// Systems are stepped from their list in place: a step that adds a system, removes another or
// removes itself changes what runs only as far as is safe, and the order holds.
TEST_F(ObjectModel, SystemsAddedOrRemovedDuringAPassTakeEffectSafely) {
    Runtime& rt = Runtime::I();
    std::vector<std::string> ran;
    // The steps capture these by reference and read them when they run, by which time AddSystem
    // has returned the ids. A zero in late means it has not been added yet.
    int late = 0, victim = 0, self = 0;
    victim = rt.AddSystem(
        FramePhase::Tweens, [&] { ran.push_back("victim"); }, 20);
    self = rt.AddSystem(
        FramePhase::Tweens,
        [&] {
            ran.push_back("self");
            rt.RemoveSystem(self);
        },
        30);
    int first = rt.AddSystem(
        FramePhase::Tweens,
        [&] {
            ran.push_back("first");
            if (late == 0)
                late = rt.AddSystem(
                    FramePhase::Tweens, [&] { ran.push_back("late"); }, 5);
            // Runs again in the second frame, when the victim is long gone, so removing an id
            // twice has to be harmless.
            rt.RemoveSystem(victim);
        },
        10);
    rt.Frame(1.0f / 60.0f);
    // Systems run by ascending order number: first at 10 drops the victim at 20 before its turn,
    // and self at 30 still runs. The new one at 5 belongs to a place already passed.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self"}))
        << "the removed one skipped, the new one waits";
    ran.clear();
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "first"})) << "the new one in its order";
    // The remaining steps refer to locals of this test, so they are removed before it returns.
    rt.RemoveSystem(first);
    rt.RemoveSystem(late);
    ran.clear();
    rt.Frame(1.0f / 60.0f);
    EXPECT_TRUE(ran.empty());
}
