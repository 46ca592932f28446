// Trigger zones: enter, stay (every physics step) and exit, on both objects, for characters
// and bodies, for zones that move, are disabled or destroyed, and for characters born inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using hopscape_test::Mover;
using hopscape_test::TriggerLog;

namespace {

class TriggerTest : public hopscape_test::PhysicsTest {
protected:
    static BoxCollider* Zone(const Vector3& centre, const Vector3& size, const std::string& name = "Zone") {
        auto* box = Box(name, centre, size);
        box->isTrigger = true;
        box->TuningChanged();  // edited after Box() synced it, and it never moves
        box->GetGameObject().AddComponent<TriggerLog>();
        return box;
    }
    static TriggerLog& LogOf(Component* c) { return *c->GetComponent<TriggerLog>(); }
    static CharacterController* Runner(const Vector3& feet) {
        auto* cc = Character(feet);
        cc->GetGameObject().AddComponent<TriggerLog>();
        return cc;
    }
};

TEST_F(TriggerTest, ACharacterPassingThroughAZoneEntersStaysAndExitsOnce) {
    Floor();
    auto* zone = Zone({4, 1, 0}, {2, 2, 4});
    auto* cc = Runner({0, 0, 0});
    MotorOf(cc).walk = {4, 0, 0};

    Frames(150);
    for (TriggerLog* log : {&LogOf(cc), &LogOf(zone)}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        // Capsule 1 m wide through a 2 m zone at 4 m/s: about 0.75 s, 45 steps.
        EXPECT_GT(log->stays, 38);
        EXPECT_LT(log->stays, 52);
    }
    EXPECT_EQ(LogOf(cc).stays, LogOf(zone).stays) << "both objects hear every step";
    EXPECT_EQ(LogOf(cc).order, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_EQ(LogOf(zone).order, (std::vector<std::string>{"enter Runner", "exit Runner"}));
}

TEST_F(TriggerTest, ZonesThatGoAwayDeliverTheExit) {
    enum class Way { Destroy, DestroyImmediately, DisableCollider, DeactivateObject };
    for (Way way : {Way::Destroy, Way::DestroyImmediately, Way::DisableCollider, Way::DeactivateObject}) {
        SCOPED_TRACE(static_cast<int>(way));
        Runtime::I().Reset();
        Floor();
        auto* zone = Zone({0, 1, 0}, {3, 3, 3});
        auto* cc = Runner({0, 0, 0});
        Frames(5);
        ASSERT_EQ(LogOf(cc).enters, 1);
        switch (way) {
            case Way::Destroy:
                Destroy(&zone->GetGameObject());
                Frames(1);
                break;
            case Way::DestroyImmediately:
                DestroyImmediate(&zone->GetGameObject());
                break;
            case Way::DisableCollider:
                zone->SetEnabled(false);
                break;
            case Way::DeactivateObject:
                zone->GetGameObject().SetActive(false);
                break;
        }
        EXPECT_EQ(LogOf(cc).exits, 1);
        Frames(5);
        EXPECT_EQ(LogOf(cc).exits, 1) << "exactly once";
        EXPECT_EQ(LogOf(cc).enters, 1);
        if (way == Way::DisableCollider) {
            EXPECT_EQ(LogOf(zone).exits, 1) << "the zone's object is still there and hears it too";
            zone->SetEnabled(true);
            Frames(2);
            EXPECT_EQ(LogOf(cc).enters, 2) << "enabled again: a new enter";
        }
    }
}

TEST_F(TriggerTest, ACharacterDestroyedInsideAZoneExitsIt) {
    Floor();
    auto* zone = Zone({0, 1, 0}, {3, 3, 3});
    auto* cc = Runner({0, 0, 0});
    Frames(3);
    DestroyImmediate(&cc->GetGameObject());
    EXPECT_EQ(LogOf(zone).exits, 1);
    Frames(3);
    EXPECT_EQ(LogOf(zone).exits, 1);
}

TEST_F(TriggerTest, ACharacterCreatedInsideEntersOnItsFirstStep) {
    Floor();
    auto* zone = Zone({0, 1, 0}, {3, 3, 3});
    Frames(3);
    auto* cc = Runner({0, 0, 0});
    EXPECT_EQ(LogOf(cc).enters, 0);
    Physics::Simulate(Time::FixedDeltaTime());
    EXPECT_EQ(LogOf(cc).enters, 1);
    EXPECT_EQ(LogOf(cc).stays, 1) << "stay comes with the enter step";
    EXPECT_EQ(LogOf(zone).enters, 1);
}

TEST_F(TriggerTest, AMovingZoneSweepsOverAStandingCharacter) {
    Floor();
    auto* zone = Zone({-4, 1, 0}, {1, 2, 2});
    zone->GetGameObject().AddComponent<Mover>()->velocity = {4, 0, 0};
    auto* cc = Runner({0, 0, 0});
    Frames(150);
    EXPECT_EQ(LogOf(cc).enters, 1);
    EXPECT_EQ(LogOf(cc).exits, 1);
}

TEST_F(TriggerTest, OnlyMoversRaiseEventsAndFiltersApply) {
    Floor();
    auto* zone = Zone({0, 1, 0}, {3, 3, 3});
    // A static collider inside a static zone raises nothing.
    auto* crate = Box("Crate", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    crate->GetGameObject().AddComponent<TriggerLog>();
    // A dynamic body falling into the zone does.
    auto* ball = engine::GameObject::Create("Ball");
    ball->GetTransform().SetPosition({1, 5, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<TriggerLog>();
    // A character the zone ignores, and one on a layer the zone's layer ignores.
    auto* ignored = Runner({-1, 0, 0});
    Physics::IgnoreCollision(zone, ignored);
    auto* other = Runner({1, 0, 1});
    other->GetGameObject().SetLayer(12);
    zone->GetGameObject().SetLayer(13);
    Physics::IgnoreLayerCollision(12, 13);

    Frames(90);
    EXPECT_EQ(LogOf(crate).enters, 0);
    EXPECT_EQ(ball->GetComponent<TriggerLog>()->enters, 1);
    EXPECT_EQ(LogOf(ignored).enters, 0);
    EXPECT_EQ(LogOf(other).enters, 0);
    EXPECT_EQ(LogOf(zone).enters, 1) << "only the ball";

    Physics::IgnoreLayerCollision(12, 13, false);
    Frames(2);
    EXPECT_EQ(LogOf(other).enters, 1) << "the matrix allows it again";
    Physics::IgnoreCollision(zone, ignored, false);
    Frames(2);
    EXPECT_EQ(LogOf(ignored).enters, 1);
    Physics::IgnoreCollision(zone, ignored, true);
    Frames(2);
    EXPECT_EQ(LogOf(ignored).exits, 1) << "ignoring it again ends the overlap";
}

TEST_F(TriggerTest, HandlersMayDisableTheZoneTheyAreTold) {
    // A zipline turns its zone off when a rider enters: the rider gets its exit at once and
    // nothing else follows for that zone.
    struct Closer : Component {
        void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
    };
    Floor();
    auto* zone = Zone({0, 1, 0}, {3, 3, 3});
    zone->GetGameObject().AddComponent<Closer>();
    auto* a = Runner({0, 0, 0});
    auto* b = Runner({0.5f, 0, 1});
    Frames(5);
    EXPECT_EQ(LogOf(zone).enters, 1) << "the first pair's enter closes the zone";
    EXPECT_EQ(LogOf(zone).exits, 1);
    for (auto* cc : {a, b}) {
        EXPECT_EQ(LogOf(cc).enters, LogOf(cc).exits)
            << "no enter without its exit, no exit without its enter";
        EXPECT_EQ(LogOf(cc).stays, 0);
    }
}

TEST_F(TriggerTest, DeliveriesNestedInAHandlerLeaveTheOuterOneWhole) {
    // A handler in the middle of a character's components closes another zone: that zone's exit
    // goes out to the same components from inside the enter's delivery, and the components after
    // the handler still hear the enter. Both sides of every pair see the same story.
    struct CloseOther : Component {
        BoxCollider* other = nullptr;
        void OnTriggerEnter(Collider& zone) override {
            if (other && &zone != other) other->SetEnabled(false);
        }
    };
    Floor();
    // Made first, so its pair is told first: it has been entered when the other's enter closes it.
    auto* far = Zone({0, 1, 0}, {4, 4, 4}, "Far");
    auto* near = Zone({0, 1, 0}, {3, 3, 3}, "Near");
    auto* cc = Character({0, 0, 0});
    auto& first = *cc->GetGameObject().AddComponent<TriggerLog>();
    cc->GetGameObject().AddComponent<CloseOther>()->other = far;
    auto& last = *cc->GetGameObject().AddComponent<TriggerLog>();
    Frames(5);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(first.order, (Lines{"enter Far", "enter Near", "exit Far"}));
    EXPECT_EQ(last.order, (Lines{"enter Far", "exit Far", "enter Near"}))
        << "the exit reached it from inside the enter's delivery, and the enter still came after";
    EXPECT_EQ(LogOf(far).enters, 1);
    EXPECT_EQ(LogOf(far).exits, 1);
    EXPECT_EQ(LogOf(near).enters, 1);
    EXPECT_EQ(LogOf(near).exits, 0);
}

}  // namespace
