// Templates: instances placed by scenes (with overrides) and copies made at run time. A
// reference from inside a template to inside it always lands in the same copy.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

// A pad whose root probe points at its own spring (by path, by component and by id) and whose
// spring points back at the root; it also names a template and an asset, which are shared.
const char* const PAD = R"({"name": "Pad", "id": "root",
  "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
  "components": [{"type": "Probe", "fields": {
      "target": "Pad/Spring", "partner": {"path": "Pad/Spring", "component": "Probe"},
      "others": [{"id": "root"}, {"id": "spring"}], "spawn": "Spark", "tuning": "Heavy"}}],
  "children": [{"name": "Spring", "id": "spring", "components": [{"type": "Probe", "fields": {"target": "Pad"}}]}]})";

class Templates : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Write("templates/Pad.json", PAD);
        Write("templates/Spark.json", R"({"name": "Spark", "components": [{"type": "Beacon"}]})");
        Write("assets/Heavy.json", R"({"gravity": -20})");
    }
    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(LoadSceneFile(name, SceneManager::GetActiveScene(), error)) << error;
    }
    static GameObject* At(const std::string& path) { return SceneManager::GetActiveScene().FindByPath(path); }

    // Every internal reference of a pad copy points into that copy.
    static void ExpectSelfContained(GameObject* root) {
        ASSERT_NE(root, nullptr);
        Probe* top = root->GetComponent<Probe>();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(root->GetTransform().ChildCount(), 1);
        GameObject* spring = &root->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(top->target.get(), spring);
        EXPECT_EQ(top->partner.get(), spring->GetComponent<Probe>());
        ASSERT_EQ(top->others.size(), 2u);
        EXPECT_EQ(top->others[0].get(), root);
        EXPECT_EQ(top->others[1].get(), spring);
        EXPECT_EQ(spring->GetComponent<Probe>()->target.get(), root);
        EXPECT_TRUE(top->partnerSetAtAwake);
    }
};

}  // namespace

TEST_F(Templates, SceneInstancesTakeOverridesAndKeepTheirReferencesInside) {
    Write("scenes/Course.json", R"({"objects": [
      {"template": "Pad", "name": "PadA", "id": "a", "transform": {"position": [5, 0, 0]}},
      {"template": "Pad"},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {
          "target": "PadA/Spring", "others": [{"id": "a"}, "Pad"]}}]}
    ]})");
    Load("Course");

    GameObject* a = At("PadA");
    GameObject* b = At("Pad");
    ExpectSelfContained(a);
    ExpectSelfContained(b);
    EXPECT_NE(a->GetComponent<Probe>()->target.get(), b->GetComponent<Probe>()->target.get());
    // The position is replaced, the rotation the template gave stays.
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_NEAR(a->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(b->GetTransform().LocalPosition(), Vector3(0, 1, 0));
    // Templates and assets are shared by every copy.
    EXPECT_EQ(a->GetComponent<Probe>()->spawn, b->GetComponent<Probe>()->spawn);
    EXPECT_EQ(a->GetComponent<Probe>()->tuning.get(), b->GetComponent<Probe>()->tuning.get());
    // The scene reaches into an instance by path, and names it by its own id.
    Probe* watcher = At("Watcher")->GetComponent<Probe>();
    EXPECT_EQ(watcher->target.get(), At("PadA/Spring"));
    EXPECT_EQ(watcher->others[0].get(), a);
    EXPECT_EQ(watcher->others[1].get(), b);
}

TEST_F(Templates, RuntimeCopiesAreSelfContainedNamedAndPlaced) {
    auto pad = Template::Load("Pad");
    ASSERT_NE(pad, nullptr);
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition(Vector3(10, 0, 0));

    GameObject* first = Instantiate(*pad, &holder->GetTransform());
    GameObject* second = Instantiate(TemplateRef(pad), Vector3(0, 0, 7), Quaternion::Identity());
    ExpectSelfContained(first);
    ExpectSelfContained(second);
    EXPECT_EQ(first->Name(), "Pad(Clone)");
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), holder);
    EXPECT_EQ(first->GetTransform().Position(),
              Vector3(10, 1, 0));  // the template's local pose under the parent
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
    EXPECT_EQ(second->GetTransform().Position(), Vector3(0, 0, 7));
    EXPECT_NEAR(second->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(Template::Load("Pad"), pad);  // cached
    // A template named by a field makes copies too.
    GameObject* spark = Instantiate(first->GetComponent<Probe>()->spawn);
    ASSERT_NE(spark, nullptr);
    EXPECT_NE(spark->GetComponent<Beacon>(), nullptr);
}

TEST_F(Templates, NestedTemplatesResolveInTheirOwnFile) {
    // The outer template refers into its nested pad by path; the pad's own references stay
    // inside the pad even though the outer file renamed it.
    Write("templates/Track.json", R"({"name": "Track",
      "components": [{"type": "Probe", "fields": {"target": "Track/First/Spring", "spawn": "Pad"}}],
      "children": [{"template": "Pad", "name": "First"}, {"template": "Pad", "name": "Second"}]})");
    GameObject* track = Instantiate(TemplateRef::Load("Track"));
    ASSERT_NE(track, nullptr);
    GameObject* first = &track->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(first->Name(), "First");
    ExpectSelfContained(first);
    ExpectSelfContained(&track->GetTransform().GetChild(1)->GetGameObject());
    EXPECT_EQ(track->GetComponent<Probe>()->target.get(),
              &first->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(track->GetComponent<Probe>()->spawn.Name(), "Pad");
}

TEST_F(Templates, RootNameDefaultsToTheFileName) {
    Write("templates/Bare.json", R"({"components": [{"type": "Mover"}]})");
    auto bare = Template::Load("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->RootName(), "Bare");
    EXPECT_EQ(Instantiate(*bare)->Name(), "Bare(Clone)");
}

TEST_F(Templates, CircularTemplatesAreRefused) {
    Write("templates/Egg.json", R"({"name": "Egg", "children": [{"template": "Hen"}]})");
    Write("templates/Hen.json", R"({"name": "Hen", "children": [{"template": "Egg"}]})");
    std::vector<std::string> errors;
    EXPECT_EQ(library->LoadTemplate("Egg", errors), nullptr);
    std::string all = JoinErrors(errors);
    EXPECT_NE(all.find("circular reference: templates/Egg.json -> templates/Hen.json -> templates/Egg.json"),
              std::string::npos)
        << all;
    // The failure is remembered, with its messages, until the library is cleared.
    std::vector<std::string> again;
    EXPECT_EQ(library->LoadTemplate("Egg", again), nullptr);
    EXPECT_FALSE(again.empty());
}

TEST_F(Templates, InstanceErrorsNameTheSceneAndTheTemplate) {
    Write("templates/Broken.json",
          R"({"name": "Broken", "components": [{"type": "Probe", "fields": {"speed": true}}]})");
    Write("scenes/UsesBroken.json", R"({"objects": [{"name": "Course", "children": [
        {"template": "Broken", "name": "B1"}, {"template": "Pad", "colour": "red"}]}]})");
    std::string error;
    EXPECT_FALSE(LoadSceneFile("UsesBroken", SceneManager::GetActiveScene(), error));
    EXPECT_NE(error.find("scenes/UsesBroken.json: Course/B1: template 'Broken' does not load"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("templates/Broken.json: Broken: Probe.speed: expected a number, found a boolean"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("scenes/UsesBroken.json: Course/Pad: unknown key \"colour\" of a template instance"),
              std::string::npos)
        << error;
}

TEST_F(Templates, EmptyReferenceInstantiatesNothing) {
    LogCapture log;
    EXPECT_EQ(Instantiate(TemplateRef()), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Instantiate: the template reference is empty"));
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}
