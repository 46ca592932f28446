// Every kind of field value, read from a scene file into live components.
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

// Calls LoadSceneFile directly, so these tests need no build list; a bare name such as "Kinds"
// stands for scenes/Kinds.json.
class FieldReading : public ContentTest {
protected:
    // Loads scenes/NAME.json into the active scene; fails the test with the messages.
    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(LoadSceneFile(name, SceneManager::GetActiveScene(), error)) << error;
    }
    // Gives null both when the path finds no object and when the object has no Probe.
    Probe* ProbeAt(const std::string& path) {
        GameObject* o = SceneManager::GetActiveScene().FindByPath(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
};

// The compared vectors come out of rotations in float arithmetic, so exact equality would be too
// strict.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(FieldReading, EveryValueKindLandsInItsField) {
    // These two files back the names "Spark" and "Heavy" used in the scene: a template reference
    // looks in templates, an asset reference in assets.
    Write("templates/Spark.json", R"({"name": "Spark"})");
    Write("assets/Heavy.json", R"({"gravity": -20, "steps": [1, 2.5], "gait": "Walk"})");
    // References appear in each written form: a full path from the scene root ("Holder/Mark"), an
    // id ("m"), and null. Holder's fields name Mark and Legs although both come later in the text,
    // so references can't be resolved while the fields are first read.
    Write("scenes/Kinds.json", R"({"objects": [
      {"name": "Holder", "components": [{"type": "Probe", "fields": {
          "flag": true, "count": -7, "small": 200, "speed": 2.5, "precise": 0.125, "label": "hello",
          "gait": "Sprint", "bare": 1,
          "size": [3, 4], "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#FF800040",
          "numbers": [1, 2, 3], "switches": [true, false, true],
          "route": [{"point": [1, 0, 0], "wait": 0.5, "marker": "Holder/Mark"}, {"point": [2, 0, 0]}],
          "target": "Holder/Mark", "mover": {"id": "m"}, "partner": null,
          "others": ["Holder", {"id": "m"}, null],
          "spawn": "Spark", "tuning": "Heavy"}}],
       "children": [{"name": "Mark"}, {"name": "Legs", "id": "m", "components": [{"type": "Mover"}]}]}
    ]})");
    Load("Kinds");

    Probe* p = ProbeAt("Holder");
    ASSERT_NE(p, nullptr);
    GameObject* mark = SceneManager::GetActiveScene().FindByPath("Holder/Mark");
    GameObject* legs = SceneManager::GetActiveScene().FindByPath("Holder/Legs");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    // 200 fits an unsigned char but not a signed one, which ends at 127.
    EXPECT_EQ(p->small, 200);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->gait, Gait::Sprint);
    // Bare has no registered names, so the file has to give the number.
    EXPECT_EQ(p->bare, Bare::One);
    EXPECT_EQ(p->size, Vector2(3, 4));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    ExpectNear(p->turn * Vector3::Forward(), Vector3::Right());  // a yaw of 90 turns forward to right
    EXPECT_NEAR(p->tint.r, 1.0f, 1e-6f);
    // "#FF800040" reads as red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40 is 64,
    // each divided by 255.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(p->tint.a, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_EQ(p->route[0].point, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(p->route[0].wait, 0.5f);
    EXPECT_EQ(p->route[0].marker.get(), mark);
    EXPECT_FLOAT_EQ(p->route[1].wait, 0.0f);  // left out: the default
    EXPECT_EQ(p->target.get(), mark);
    // The id names the object Legs, but the field wants a Mover, so the reference ends at that
    // object's component. In "others" the same id gives the object itself.
    EXPECT_EQ(p->mover.get(), legs->GetComponent<Mover>());
    EXPECT_FALSE(p->partner);
    ASSERT_EQ(p->others.size(), 3u);
    EXPECT_EQ(p->others[0].get(), &p->GetGameObject());
    EXPECT_EQ(p->others[1].get(), legs);
    EXPECT_FALSE(p->others[2]);
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.Name(), "Spark");
    ASSERT_TRUE(p->tuning);
    EXPECT_EQ(p->tuning.Name(), "Heavy");
    // Reading through the reference reaches the values from Heavy.json; -20 can't be mistaken for
    // the default of -9.8.
    EXPECT_FLOAT_EQ(p->tuning->gravity, -20.0f);
    EXPECT_EQ(p->tuning->steps, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(p->tuning->gait, Gait::Walk);
}

TEST_F(FieldReading, ColoursAndEnumsAcceptEveryWrittenForm) {
    Write("scenes/Forms.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"tint": [0.5, 0.25, 1], "gait": 5}}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"tint": [0, 0, 0, 0.5], "gait": "Walk"}}]},
      {"name": "C", "components": [{"type": "Probe", "fields": {"tint": "#00ff00", "count": 3.0}}]}
    ]})");
    Load("Forms");
    // Three numbers leave alpha out, and it becomes 1. The six-digit hex form of C behaves the
    // same way, while B's fourth number sets alpha to 0.5.
    EXPECT_EQ(ProbeAt("A")->tint, Color(0.5f, 0.25f, 1.0f, 1.0f));
    // The number is the enumerator's value, not its position: Sprint is the third name but has the
    // value 5.
    EXPECT_EQ(ProbeAt("A")->gait, Gait::Sprint);
    EXPECT_EQ(ProbeAt("B")->tint, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(ProbeAt("B")->gait, Gait::Walk);
    EXPECT_EQ(ProbeAt("C")->tint, Color(0, 1, 0, 1));
    EXPECT_EQ(ProbeAt("C")->count, 3);  // a whole number written with a fraction part
}

TEST_F(FieldReading, ObjectPropertiesAndUnsetFieldsKeepTheirDefaults) {
    Write("scenes/Props.json", R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": 9, "active": false,
       "transform": {"position": [1, 2, 3], "rotation": [0, 180, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Mover", "enabled": false}, {"type": "Probe"}],
       "children": [{"name": "Child", "transform": {"position": [0, 1, 0]}}]}
    ]})");
    Load("Props");
    GameObject* root = SceneManager::GetActiveScene().FindByPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->GetTransform().LocalScale(), Vector3(2, 2, 2));
    // A yaw of 180 degrees turns forward to back.
    ExpectNear(root->GetTransform().Forward(), Vector3::Back());
    EXPECT_FALSE(root->GetComponent<Mover>()->Enabled());
    // The component entry has no "fields" at all, so speed stays at the 1 set in the class.
    EXPECT_FLOAT_EQ(root->GetComponent<Mover>()->speed, 1.0f);
    EXPECT_EQ(root->GetComponent<Probe>()->label, "");
    // An inactive object's components wait for activation to wake.
    EXPECT_FALSE(root->GetComponent<Probe>()->awoken);
    GameObject* child = SceneManager::GetActiveScene().FindByPath("Root/Child");
    ASSERT_NE(child, nullptr);
    // ActiveSelf is the child's own switch, which stays on although its parent is inactive.
    EXPECT_TRUE(child->ActiveSelf());
    // The local offset (0, 1, 0) is doubled by the parent's scale to (0, 2, 0), the turn about y
    // leaves it alone, and adding (1, 2, 3) gives (1, 4, 3).
    ExpectNear(child->GetTransform().Position(), Vector3(1, 4, 3));  // under the scaled parent
}

TEST_F(FieldReading, InheritedFieldsAndReferencesToBaseTypes) {
    Write("scenes/Inherit.json", R"({"objects": [
      {"name": "Fast", "components": [{"type": "FastMover", "fields": {"speed": 7, "boost": 3}}]},
      {"name": "Looker", "components": [{"type": "Probe", "fields": {"mover": "Fast"}},
                                         {"type": "Probe", "fields": {"mover": {"path": "Fast", "component": "FastMover"}}}]}
    ]})");
    Load("Inherit");
    auto* fast = SceneManager::GetActiveScene().FindByPath("Fast")->GetComponent<FastMover>();
    // "speed" belongs to Mover and reaches FastMover through its inherited registration; "boost"
    // is its own.
    EXPECT_FLOAT_EQ(fast->speed, 7.0f);
    EXPECT_FLOAT_EQ(fast->boost, 3.0f);
    auto probes = SceneManager::GetActiveScene().FindByPath("Looker")->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->mover.get(), fast);  // a Ref<Mover> takes the derived component
    // The second probe spells out path and component type, and must arrive at the same component
    // as the plain path.
    EXPECT_EQ(probes[1]->mover.get(), fast);
}

TEST_F(FieldReading, ReferencesAreSetBeforeAnyComponentWakes) {
    // Both probes point at each other; the first wakes before the second exists in tree order,
    // yet sees its partner already set.
    Write("scenes/Pair.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"partner": "B", "target": {"id": "b"}}}]},
      {"name": "B", "id": "b", "components": [{"type": "Probe", "fields": {"partner": "A", "target": "A"}}]}
    ]})");
    Load("Pair");
    Probe* a = ProbeAt("A");
    Probe* b = ProbeAt("B");
    // A names B by path in one field and by id in the other, and B is written after A, so both
    // lookups have to wait until every object exists.
    EXPECT_EQ(a->partner.get(), b);
    EXPECT_EQ(b->partner.get(), a);
    EXPECT_TRUE(a->awoken);
    // Awake stored this flag, so it shows the state at that moment. Checking the partner alone
    // would also pass if the reference had been filled in after waking.
    EXPECT_TRUE(a->partnerSetAtAwake);
    EXPECT_TRUE(a->targetSetAtAwake);
    EXPECT_TRUE(b->partnerSetAtAwake);
}
