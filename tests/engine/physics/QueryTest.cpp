// Ray, sphere and overlap queries: what they hit, the layer mask, the trigger choice, and
// colliders that move, scale, turn off or belong to a body.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// Builds small scenes from boxes, spheres, capsules and meshes, then asks the static Physics
// queries what they find and compares the answer with distances worked out from the sizes. A scene
// edit reaches the physics world through SyncTransforms or a simulation step, so the tests call
// one of these between changing a transform or field and querying it. Turning a collider off,
// deactivating its object or destroying it is checked with no such call, because these must take
// effect at once. The query settings and the layer matrix are shared by the whole Physics class,
// so tests that change them put them back.
class QueryTest : public hopscape_test::PhysicsTest {};

TEST_F(QueryTest, RaycastReportsTheClosestHit) {
    auto* floor = Floor();
    // The crate spans y 0 to 1 and z 2.5 to 3.5, which leaves the floor under the origin clear for
    // the first ray.
    auto* crate = Box("Crate", {0, 0.5f, 3}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.GetTransform(), &floor->GetTransform());

    // From z = -2 to the near face at z = 2.5 is 4.5 m. The direction has length 2, so a distance
    // measured in multiples of it would come out as 2.25.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -2}, Vector3(0, 0, 2), hit))
        << "directions need not be unit length";
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 0.5f, -2}, Vector3::Forward(), 4.0f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Up()));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Zero())) << "no direction, no hit";

    // Level with the floor at half a metre up, this ray can meet the crate but not the floor,
    // hence a single hit.
    auto all = Physics::RaycastAll({0, 0.5f, -2}, Vector3::Forward());
    ASSERT_EQ(all.size(), 1u);
    // Straight down through the crate: its top is at y = 1, 2 m away, and the floor is 3 m away
    // behind it. The list goes on past the first hit and is sorted by distance.
    all = Physics::RaycastAll({0, 3, 3}, Vector3::Down());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, crate) << "nearest first";
    EXPECT_EQ(all[1].collider, floor);
}

TEST_F(QueryTest, RaysFindBoxesAllOverTheirFaces) {
    // Bullet's default ray test against convex shapes misses boxes at some points; every ray
    // here must land on the face at the right distance, near the origin and far from it.
    for (float x0 : {0.0f, 660.0f, -2000.0f}) {
        // Names the failing offset, since the checks below are the same for the three boxes.
        SCOPED_TRACE(x0);
        Runtime::I().Reset();
        auto* bump = Box("Bump", {x0, 0.15f, 0}, {0.4f, 0.3f, 16});
        // The two boxes far from the origin are also turned by 30 degrees. Turning about the up
        // axis keeps the top face level, so the expected normal stays straight up.
        bump->GetTransform().SetRotation(Quaternion::AngleAxis(x0 == 0 ? 0.0f : 30.0f, Vector3::Up()));
        Physics::SyncTransforms();
        // Edges are rounded by Bullet's 1.5 cm margin; the flat of the face is what counts.
        for (float u = -0.18f; u <= 0.18f; u += 0.006f) {
            // Both ranges stay on the flat part: the half width is 0.2 m, less 0.015 m of margin
            // leaves 0.185 m against a largest u of 0.18, and w ends 0.5 m short of the ends at 8
            // m.
            for (float w = -7.5f; w <= 7.5f; w += 2.5f) {
                // The box's size sits in the collider and not in the object's scale, so local
                // coordinates are metres and y = 0.15 is the top face.
                Vector3 top = bump->GetTransform().TransformPoint({u, 0.15f, w});
                RaycastHit hit;
                // Starts 4.5 cm above the face with a reach of 10 cm, so a ray that slips through
                // the top cannot pass by finding something further down.
                ASSERT_TRUE(Physics::Raycast(top + Vector3(0, 0.045f, 0), Vector3::Down(), hit, 0.1f))
                    << u << " " << w;
                EXPECT_NEAR(hit.distance, 0.045f, 2e-4f);
                EXPECT_NEAR(hit.normal.y, 1.0f, 2e-3f);
            }
        }
    }
}

// Stacks three colliders under one ray. From y = 10 downwards it meets the glass at about 3.05,
// the trigger zone at 2 and the floor at 0, so filtering one out exposes the next.
TEST_F(QueryTest, MasksAndTriggerChoices) {
    auto* floor = Floor();
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* glass = Box("Glass", {0, 3, 0}, {2, 0.1f, 2});
    glass->GetGameObject().SetLayer(8);
    Physics::SyncTransforms();

    // One filter setting and the collider the ray should report first; a null expected value
    // stands for a miss.
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        Collider* expected;
    };
    const Case cases[] = {
        {"everything", Physics::ALL_LAYERS, QueryTriggerInteraction::Collide, glass},
        {"not layer 8", ~(1 << 8), QueryTriggerInteraction::Collide, zone},
        {"not layer 8 nor triggers", ~(1 << 8), QueryTriggerInteraction::Ignore, floor},
        {"global setting hits triggers", ~(1 << 8), QueryTriggerInteraction::UseGlobal, zone},
        {"only layer 8", 1 << 8, QueryTriggerInteraction::Collide, glass},
        {"a layer with nothing on it", 1 << 20, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool any = Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, c.mask, c.triggers);
        // The hit is read only when the ray reports one, so a miss compares as null and not as the
        // collider of an unfilled result.
        EXPECT_EQ(any ? hit.collider : nullptr, c.expected);
        // The sphere spans y 0.8 to 3.2, which touches both the glass and the zone but stays clear
        // of the floor.
        std::vector<Collider*> found = Physics::OverlapSphere({0, 2.0f, 0}, 1.2f, c.mask, c.triggers);
        bool glassFound = std::find(found.begin(), found.end(), glass) != found.end();
        bool zoneFound = std::find(found.begin(), found.end(), zone) != found.end();
        // Bit 8 of the mask decides alone, as the glass is no trigger: ~(1 << 8) gives 0 and 1 <<
        // 8 gives 1.
        EXPECT_EQ(glassFound, (c.mask >> 8) & 1);
        // The zone is on layer 0, so it needs bit 0 and a choice other than Ignore. UseGlobal
        // counts as hitting here because the global setting is still on.
        EXPECT_EQ(zoneFound, (c.mask & 1) && c.triggers != QueryTriggerInteraction::Ignore);
    }
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // With the trigger argument left out the query follows the global setting, so the ray now goes
    // through the zone to the floor.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, ~(1 << 8)));
    EXPECT_EQ(hit.collider, floor);
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueryTest, SphereQueries) {
    auto* floor = Floor();
    auto* wall = Box("Wall", {5.5f, 1, 0}, {1, 2, 4});
    RaycastHit hit;
    // The wall's near face is at x = 5. The distance is how far the centre travels, 5 - 0.5 = 4.5,
    // while the hit point lies on the wall itself.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::Right(), hit, 20));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f) << "the sphere's surface reaches the wall";
    EXPECT_NEAR(hit.point.x, 5.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    // After 4 m the front of the sphere is at x = 4.5, still half a metre short.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::Right(), hit, 4.0f));
    // At z = 3 the sphere sweeps z 2.5 to 3.5, and the wall ends at z = 2.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 3}, 0.5f, Vector3::Right(), hit, 20)) << "passes beside the wall";

    // The lowest point is 0.4 - 0.5 = -0.1, below the floor's surface; from 0.6 it is 0.1 above
    // it.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.4f, 0}, 0.5f)) << "dips into the floor";
    EXPECT_FALSE(Physics::CheckSphere({0, 0.6f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.4f, 0}, -1)) << "a negative radius finds nothing";
    std::vector<Collider*> both = Physics::OverlapSphere({5, 0.5f, 0}, 0.6f);
    EXPECT_EQ(both, (std::vector<Collider*>{floor, wall})) << "in creation order";
}

TEST_F(QueryTest, CollidersFollowTheirObjects) {
    auto* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));

    crate->GetTransform().SetPosition({10, 0, 0});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));

    // Local x becomes 4 m long and the quarter turn lays it along world z. The box then reaches z
    // = 2 but only x = 10.5, so the two probes tell a turned shape from an unturned one.
    crate->GetTransform().SetLocalScale({4, 1, 1});
    crate->GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 1.9f}, 0.05f)) << "scaled along x, turned onto z";
    EXPECT_FALSE(Physics::CheckSphere({11.9f, 0, 0}, 0.05f));
    Bounds b = crate->GetBounds();
    EXPECT_NEAR(b.size().z, 4.0f, 1e-3f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-3f);

    // Half of 3 m is 1.5, so a probe at y = 1.4 is inside the new box and would be well outside
    // the old one, which ended at 0.5.
    crate->size = {1, 3, 1};
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::CheckSphere({10, 1.4f, 0}, 0.05f)) << "size edited at run time";

    // No SyncTransforms from here on: the collider has to leave and rejoin the world within the
    // call itself.
    crate->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    EXPECT_NEAR(crate->GetBounds().size().Magnitude(), 0.0f, 1e-6f);
    crate->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    crate->GetGameObject().SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    // Made active again before it is destroyed, so that the last miss comes from the destruction
    // and not from the object being inactive.
    crate->GetGameObject().SetActive(true);
    DestroyImmediate(&crate->GetGameObject());
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f));
}

// A physics step looks only at what changed since the last one; each kind of change must
// still reach the world: a moved parent carries its child collider, a collider moved under a
// new parent follows that parent, a layer change refilters, and an edit marked with
// TuningChanged rebuilds the shape of a collider that never moves.
TEST_F(QueryTest, AStepPicksUpEveryKindOfChangeItIsToldOf) {
    // Deliberately runs a step without SyncTransforms, so the step itself has to notice what was
    // changed.
    auto step = [] { Physics::Simulate(Time::FixedDeltaTime()); };
    auto* carrier = GameObject::Create("Carrier");
    auto* crate = GameObject::Create("Crate", &carrier->GetTransform())->AddComponent<BoxCollider>();
    auto* other = GameObject::Create("Other");
    other->GetTransform().SetPosition({0, 0, 20});
    step();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));

    carrier->GetTransform().SetPosition({5, 0, 0});
    step();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f)) << "left its old place";
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 0}, 0.1f)) << "carried by its parent";

    // Passing false keeps the local position, which is zero, so the crate jumps to its new parent
    // at z = 20 and does not stay at x = 5.
    crate->GetTransform().SetParent(&other->GetTransform(), false);
    step();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 20}, 0.1f)) << "under its new parent";
    other->GetTransform().SetPosition({0, 0, 30});
    // The old parent moves too; a collider still tied to it would turn up at x = 9.
    carrier->GetTransform().SetPosition({9, 0, 0});
    step();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 30}, 0.1f)) << "the new parent carries it";
    EXPECT_FALSE(Physics::CheckSphere({9, 0, 0}, 0.1f)) << "the old one no longer does";

    crate->GetGameObject().SetLayer(5);
    step();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 30}, 0.1f, ~(1 << 5))) << "refiltered on its new layer";
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 30}, 0.1f, 1 << 5));

    // The box now reaches 3 m up, so the probe at 2.5 is inside. The object has not moved, and
    // TuningChanged is what tells the step to look at it.
    crate->size = {1, 6, 1};
    crate->TuningChanged();
    step();
    EXPECT_TRUE(Physics::CheckSphere({0, 2.5f, 30}, 0.1f)) << "the edited size";
    crate->isTrigger = true;
    crate->TuningChanged();
    step();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 30}, 0.1f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore))
        << "now a trigger";
}

TEST_F(QueryTest, ChildObjectsAndShapes) {
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({0, 0, 5});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("Child", &parent->GetTransform());
    // The parent's scale of 2 applies to the offset as well, so the child stands at x = 2, z = 5,
    // right under the ray below.
    child->GetTransform().SetLocalPosition({1, 0, 0});
    auto* ball = child->AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->center = {0, 1, 0};
    auto* pill = GameObject::Create("Pill")->AddComponent<CapsuleCollider>();
    pill->direction = 0;  // along x: 2 m end to end
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 5}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f) << "centre at 2 m (scaled), radius 1 m (scaled)";
    // Together these show the capsule lies down: a point near its end at x = 1 is inside, and one
    // 0.55 m above its centre is outside.
    EXPECT_TRUE(Physics::CheckSphere({0.95f, 0, 0}, 0.01f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.55f, 0}, 0.01f));
}

TEST_F(QueryTest, MeshColliders) {
    LogCapture quiet;
    auto* go = GameObject::Create("Quad");
    auto* mesh = go->AddComponent<MeshCollider>();
    EXPECT_TRUE(quiet->entries.empty()) << "a mesh not filled in yet is no fault";
    // The quad is cut along the diagonal x = z. Triangle 0 covers the side where x is greater,
    // where the first ray lands, and triangle 1 the other side, where the second one does.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 2, -0.5f}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast({-0.5f, -2, 0.5f}, Vector3::Up(), hit)) << "solid from both sides";
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_LT(hit.normal.y, 0.0f) << "facing the ray";

    // Two indices do not make a triangle; in the next call the count is right, but index 1 is
    // outside a list of one vertex.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), ArgumentException);
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), ArgumentException);
    EXPECT_TRUE(Physics::Raycast({0.5f, 2, -0.5f}, Vector3::Down())) << "a refused mesh leaves the old one";

    LogCapture log;
    // Written straight to the field, this skips the check in SetMesh, so the bad index comes to
    // light at the next sync, as a warning and not an exception.
    mesh->triangles = {0, 1, 7};
    mesh->MarkMeshChanged();
    Physics::SyncTransforms();
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning,
                      "Collider on Quad has no usable shape: triangle index 7 is outside the vertex list"));
    // Unlike a mesh refused by SetMesh, a bad one already stored in the fields takes the old shape
    // out of the world.
    EXPECT_FALSE(Physics::Raycast({0.5f, 2, -0.5f}, Vector3::Down()));

    // Filled in field by field after the component was added, as a scene load does.
    auto* ramp = GameObject::Create("Ramp")->AddComponent<MeshCollider>();
    ramp->GetTransform().SetPosition({10, 0, 0});
    ramp->vertices = {{0, 0, 0}, {4, 2, 0}, {4, 2, 2}, {0, 0, 2}};
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    Physics::SyncTransforms();
    RaycastHit onRamp;
    // The ramp rises 2 m over 4 m, so 2 m along it the surface is at y = 1. The point is on the
    // edge shared by both triangles, and either gives that height.
    ASSERT_TRUE(Physics::Raycast({12, 5, 1}, Vector3::Down(), onRamp));
    EXPECT_EQ(onRamp.collider, ramp);
    EXPECT_NEAR(onRamp.point.y, 1.0f, 1e-3f);
}

TEST_F(QueryTest, BodiesAnswerWithTheColliderHit) {
    auto* go = GameObject::Create("Cart");
    go->GetTransform().SetPosition({0, 10, 0});
    auto* front = go->AddComponent<BoxCollider>();
    // Two colliders on one object share a single body, so a query has to tell which of them was
    // hit and not just name the body.
    front->center = {0, 0, 1};
    auto* back = go->AddComponent<BoxCollider>();
    back->center = {0, 0, -1};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 1}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, front);
    EXPECT_EQ(hit.GetRigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({0, 20, -1}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, back);
    EXPECT_EQ(Physics::OverlapSphere({0, 10, -1.2f}, 0.1f), (std::vector<Collider*>{back}));
}

TEST_F(QueryTest, SettingsRejectBadArguments) {
    auto* a = Box("A", {0, 0, 0}, {1, 1, 1});
    // Layers run from 0 to 31. The calls try the first value past each end, once as the second
    // argument and once as the first.
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), ArgumentOutOfRangeException);
    EXPECT_THROW(Physics::GetIgnoreLayerCollision(-1, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Physics::IgnoreCollision(a, nullptr), ArgumentNullException);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    Physics::IgnoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3)) << "the matrix is symmetric";
    // Undone because the matrix is shared state.
    Physics::IgnoreLayerCollision(3, 4, false);
    auto* b = Box("B", {0, 0, 0}, {1, 1, 1});
    Physics::IgnoreCollision(a, b);
    EXPECT_TRUE(Physics::GetIgnoreCollision(b, a));
    DestroyImmediate(&b->GetGameObject());
    // A new collider must not inherit the ignored pair, even if it happens to take the memory the
    // destroyed one left.
    auto* c = Box("C", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(Physics::GetIgnoreCollision(a, c)) << "the entry ended with its collider";
}

}  // namespace
