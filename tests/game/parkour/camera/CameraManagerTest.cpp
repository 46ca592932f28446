// The follow camera as the player sees it: dragging turns it (pitch clamped, reset hint past the
// limits), it sits on the orbit behind the character, walls pull it in at once and let it glide
// back, the character's scale scales the orbit and the glide, Lock freezes it, and a reset turns
// it back behind the character while drags still count. The drag handler on the screen area
// reaches the camera on the main camera.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/PointerEventData.h"
#include "game/parkour/camera/CameraDragHandler.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "tests/engine/core/RuntimeFixture.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int PLAYER_LAYER = 8;
constexpr int GROUND_LAYER = 0;
constexpr float DT = 1.0f / 60.0f;

// Builds an event that carries just a movement in pixels. Positive y is an upward drag, which
// lowers the pitch.
engine::PointerEventData Delta(float x, float y) {
    engine::PointerEventData e;
    e.delta = Vector2(x, y);
    return e;
}

// Puts a camera and a player in an otherwise empty scene. The tests set the player's transform by
// hand, call the drag methods directly and then step frames, so angles can be checked before the
// follow step runs and positions after it.
class CameraManagerTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The tween manager is a singleton, so a reset tween left over from an earlier test would
        // otherwise still be there to run.
        engine::TweenManager::I().Reset();
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->AddComponent<engine::Camera>();
        cam = camObject->AddComponent<CameraManager>();

        auto* player = engine::GameObject::Create("Player");
        player->SetLayer(PLAYER_LAYER);
        motor = player->AddComponent<CharacterMotor>();
        // The mask is a set of layer bits: 1 << 0 gives 1, so layer 0 is ground and the player's
        // layer 8 is not.
        motor->groundLayers = 1 << GROUND_LAYER;
    }
    void TearDown() override {
        // Tweens go first, so that none is left holding a camera once the base fixture tears the
        // scene down.
        engine::TweenManager::I().Reset();
        RuntimeTest::TearDown();
    }

    // Where the follow step puts the camera with no wall in the way.
    Vector3 OrbitPosition(float scale = 1) const {
        // Both offsets grow with the scale. At the origin with scale 1 the pivot is (0, 1.6, 0),
        // at scale 2 it is (0, 3.2, 0).
        Vector3 pivot = motor->GetTransform().Position() + Vector3(0, cam->yOffset * scale, 0);
        // zOffset is negative, so the turned vector points behind the view. With pitch 20, yaw 0
        // and an offset of -6 it is about (0, 2.05, -5.64). The angles are read live from the
        // camera, so this checks the placement but not the angles, which the tests compare
        // separately.
        return pivot + Quaternion::Euler(cam->Pitch(), cam->Yaw(), 0) * Vector3(0, 0, cam->zOffset * scale);
    }
    Vector3 CameraPosition() const { return cam->GetTransform().Position(); }

    // The box is centred on `centre` and `size` is its full extent, so the face toward the
    // character lies at centre.z + size.z / 2: a centre of -2.5 with a depth of 1 gives -2.
    static engine::BoxCollider* Wall(const Vector3& centre, const Vector3& size, int layer = GROUND_LAYER) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(layer);
        go->GetTransform().SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        // Physics must learn the new pose before the next frame's cast, or the camera would be
        // tested against a wall that is not there yet.
        engine::Physics::SyncTransforms();
        return box;
    }

    // Plays a whole gesture without stepping a frame. The deltas add up in the camera's angles,
    // and its transform follows at the next Frames call.
    void Drag(const std::vector<Vector2>& deltas) {
        cam->OnBeginDrag(Delta(0, 0));
        for (const Vector2& d : deltas) cam->OnDrag(Delta(d.x, d.y));
        cam->OnEndDrag(Delta(0, 0));
    }

    // Both are owned by their game objects. After a test destroys the camera component, this
    // pointer must not be used again.
    CameraManager* cam = nullptr;
    CharacterMotor* motor = nullptr;
};

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- dragging --------------------------------------------------------------------------------

TEST_F(CameraManagerTest, DragTurnsYawFreelyAndClampsPitchWithTheResetHintPastTheLimits) {
    struct Case {
        const char* what;
        std::vector<Vector2> deltas;
        float yaw, pitch;
        bool hint;
    };
    // The numbers follow from 0.2 degrees per pixel and a starting pitch of 20. 130 px down gives
    // 20 + 26 = 46, and 130 px up gives 20 - 26 = -6. 500 px up would give -80 and is held at -60.
    // In the last row the clamp acts on the first event, so the second starts from -60 and reaches
    // -40; clamping just the total would leave -60. A yaw of exactly 30 does not yet count as past
    // the limit.
    const std::vector<Case> cases = {
        {"upward 500 px stops at -60", {{0, 500}}, 0, -60, true},
        {"downward 500 px stops at +60", {{0, -500}}, 0, 60, true},
        {"small downward drag stays inside the hint band", {{0, -100}}, 0, 40, false},
        {"just past 45 shows the hint", {{0, -130}}, 0, 46, true},
        {"just below -5 shows the hint", {{0, 130}}, 0, -6, true},
        {"yaw adds up without wrapping; so far round the button shows",
         {{1000, 0}, {1000, 0}},
         400,
         20,
         true},
        {"leftward drag turns negative", {{-50, 0}}, -10, 20, false},
        {"a turn of 30 degrees keeps the usual view", {{150, 0}}, 30, 20, false},
        {"a turn past 30 degrees either way shows the button", {{-80, 0}, {-80, 0}}, -32, 20, true},
        {"clamped pitch comes back at once", {{0, 1000}, {0, -100}}, 0, -40, true},
    };
    motor->GetTransform().SetPosition({0, 0, 0});
    // The rows share one camera, so both angles have to be put back before each row or the
    // previous drag would add to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->SetTarget(motor);  // yaw back to the heading (0)
        cam->DoReset(0);        // pitch back to 20
        // One frame lets the zero-length reset finish, which the assertion below requires before
        // the drag starts.
        Frames(1);
        ASSERT_FALSE(cam->IsResetting());
        Drag(c.deltas);
        EXPECT_NEAR(cam->Yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(cam->Pitch(), c.pitch, 1e-3f);
        // The angles change inside the drag events, but the hint is read after a frame, when the
        // camera has had a chance to update it.
        Frames(1);
        EXPECT_EQ(cam->ResetButtonShown(), c.hint);
    }
}

TEST_F(CameraManagerTest, DragEventsOutsideAGestureAreIgnoredAndTheHudHearsHintChanges) {
    std::vector<bool> told;
    // Records the calls in order, so a hint that was announced again without changing would show
    // up as an extra element.
    cam->onResetButtonShown = [&](bool shown) { told.push_back(shown); };
    cam->SetTarget(motor);
    // Without a begin, this drag must leave both angles alone; had it counted, it would have
    // turned the yaw to 20 and driven the pitch into its clamp.
    cam->OnDrag(Delta(100, 500));  // no begin
    EXPECT_FALSE(cam->IsDragging());
    EXPECT_FLOAT_EQ(cam->Pitch(), 20);
    EXPECT_FLOAT_EQ(cam->Yaw(), 0);

    cam->OnBeginDrag(Delta(0, 0));
    EXPECT_TRUE(cam->IsDragging());
    cam->OnDrag(Delta(0, 500));
    cam->OnEndDrag(Delta(0, 0));
    EXPECT_FALSE(cam->IsDragging());
    // Had this late event counted, the pitch would have come back from -60 to 40.
    cam->OnDrag(Delta(0, -500));  // after the end
    EXPECT_FLOAT_EQ(cam->Pitch(), -60);

    // Several frames pass with the hint on, to show that it is announced at the change and not
    // once per frame.
    Frames(3);
    cam->OnBeginDrag(Delta(0, 0));
    cam->OnDrag(Delta(0, -300));  // back to 0°: inside the band
    Frames(2);
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "told once per change";
}

// ---- following -----------------------------------------------------------------------------

TEST_F(CameraManagerTest, SetTargetTakesTheHeadingAndTheFollowSitsRigidlyOnTheOrbit) {
    // The heading of 90 makes the character face +x, so a camera that ignored the heading would
    // end up on the wrong axis.
    motor->GetTransform().SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(0, 90, 0));
    cam->SetTarget(motor);
    EXPECT_NEAR(cam->Yaw(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(cam->Pitch(), 20) << "the pitch is the player's";
    // Checked before any frame: SetTarget places the camera at the plain offset along the world
    // axes, 1.6 up and 6 back in z. The turn to the heading and the pitch enters the position with
    // the first follow step.
    ExpectNear(CameraPosition(), Vector3(3, 1 + 1.6f, -2 - 6));

    Frames(1);
    Vector3 expected = OrbitPosition();
    ExpectNear(CameraPosition(), expected);
    EXPECT_LT(expected.x, 3) << "behind a character facing +x";
    // Comparing the angle between the rotations avoids trouble with Euler angles, where different
    // triples can mean the same rotation.
    EXPECT_LT(Quaternion::Angle(cam->GetTransform().Rotation(), Quaternion::Euler(20, 90, 0)), 0.01f);

    // It follows the character each frame without lag.
    motor->GetTransform().SetPosition({10, 4, 7});
    Frames(1);
    ExpectNear(CameraPosition(), OrbitPosition());
}

TEST_F(CameraManagerTest, AWallBehindPullsTheCameraInAtOnceAndLetsItGlideBackOut) {
    // A radius of 0 takes the ray path and a larger one the sphere path. Both must give the same
    // behaviour apart from the gap to the wall.
    for (float radius : {0.2f, 0.0f}) {
        SCOPED_TRACE(radius > 0 ? "sphere cast" : "ray");
        cam->collisionRadius = radius;
        motor->GetTransform().SetPosition({0, 0, 0});
        cam->SetTarget(motor);
        cam->DoReset(0);
        Frames(1);
        Vector3 free = OrbitPosition();
        // The free orbit has to lie beyond the wall's face, or the checks below would pass without
        // any collision.
        ASSERT_LT(free.z, -5);

        // A wall 2 m behind the character, its front face at z = -2.
        auto* wall = Wall({0, 2, -2.5f}, {10, 8, 1});
        Frames(1);
        Vector3 pulled = CameraPosition();
        EXPECT_GT(pulled.z, -2.0f - 1e-3f) << "in front of the wall at once";
        // A sphere stops with its centre one radius short of the face: -2 + 0.2 = -1.8. A ray
        // stops at -2 itself.
        EXPECT_NEAR(pulled.z, -2.0f + radius, 0.05f) << "against it";
        EXPECT_LT(pulled.z, -1.0f);
        // The y part of the unit direction gives the slope of the line. If it is unchanged, the
        // camera was moved along its arm and not lifted or lowered.
        EXPECT_NEAR((pulled - Vector3(0, 1.6f, 0)).Normalized().y,
                    (free - Vector3(0, 1.6f, 0)).Normalized().y, 1e-3f)
            << "still on the line from the pivot to the orbit";

        // The wall goes: the camera glides out at followSpeed (50 m/s), then sits on the orbit.
        wall->GetGameObject().GetTransform().SetPosition({100, 0, 0});
        engine::Physics::SyncTransforms();
        Vector3 before = CameraPosition();
        Frames(1);
        // One frame covers 50 / 60, about 0.83 m. Roughly 4 m are left to the orbit, so the first
        // step is a full one and five frames are enough; the ten below leave a margin.
        EXPECT_NEAR((CameraPosition() - before).Magnitude(), 50 * DT, 1e-3f) << "a glide, not a jump";
        Frames(10);
        ExpectNear(CameraPosition(), free);
        // Removed at once, so that the second radius starts in open space.
        engine::DestroyImmediate(&wall->GetGameObject());
    }
}

// The wall stands exactly where the previous test's wall pulled the camera in, so the layer or the
// trigger flag must be what lets the camera stay out.
TEST_F(CameraManagerTest, TriggersAndOtherLayersDoNotPullTheCameraIn) {
    struct Case {
        const char* what;
        int layer;
        bool trigger;
    };
    for (const Case& c : {Case{"trigger zone", GROUND_LAYER, true}, Case{"layer outside the mask", 5, false},
                          Case{"the player's own layer", PLAYER_LAYER, false}}) {
        SCOPED_TRACE(c.what);
        motor->GetTransform().SetPosition({0, 0, 0});
        cam->SetTarget(motor);
        auto* wall = Wall({0, 2, -2.5f}, {10, 8, 1}, c.layer);
        wall->isTrigger = c.trigger;
        // The trigger flag was set after Wall had already synced, so physics is brought up to date
        // again before the cast.
        engine::Physics::SyncTransforms();
        Frames(1);
        ExpectNear(CameraPosition(), OrbitPosition());
        engine::DestroyImmediate(&wall->GetGameObject());
    }
}

TEST_F(CameraManagerTest, AtScaleTwoTheOrbitIsTwiceAsFarAndHighAndTheGlideTwiceAsFast) {
    // A character that really grew: the motor scales its capsule and model.
    auto* go = &motor->GetGameObject();
    auto* capsule = go->AddComponent<engine::CharacterController>();
    capsule->center = Vector3(0, 1, 0);
    auto* model = engine::GameObject::Create("Model", &go->GetTransform());
    motor->Init(model, nullptr);
    motor->SetEnabled(false);  // stands still for the camera
    // The range has to include 2, since TrySetScale returns the scale it really reached and the
    // test needs exactly 2.
    motor->SetScaleRange(0.5f, 3);
    ASSERT_FLOAT_EQ(motor->TrySetScale(2), 2);

    cam->SetTarget(motor);
    Frames(1);
    // Written out as numbers instead of through OrbitPosition: 1.6 * 2 = 3.2 for the height and -6
    // * 2 = -12 for the distance.
    Vector3 pivot = motor->GetTransform().Position() + Vector3(0, 3.2f, 0);
    ExpectNear(CameraPosition(), pivot + Quaternion::Euler(20, 0, 0) * Vector3(0, 0, -12));

    // The front face is at z = -4, well inside the doubled orbit, and the wall is tall enough to
    // cross the longer, higher arm.
    auto* wall = Wall({0, 4, -4.5f}, {10, 12, 1});
    Frames(1);
    ASSERT_GT(CameraPosition().z, -4.0f);
    wall->GetGameObject().GetTransform().SetPosition({100, 0, 0});
    engine::Physics::SyncTransforms();
    Vector3 before = CameraPosition();
    Frames(1);
    // At scale 2 a frame covers 2 * 50 / 60, about 1.67 m. More than 7 m are left to the orbit, so
    // the step is not cut short by arriving.
    EXPECT_NEAR((CameraPosition() - before).Magnitude(), 2 * 50 * DT, 1e-3f);
}

TEST_F(CameraManagerTest, LockOrNoTargetLeavesTheCameraWhereItIs) {
    // No target has been set yet, so two frames must leave this arbitrary place untouched.
    cam->GetTransform().SetPosition({5, 5, 5});
    Frames(2);
    ExpectNear(CameraPosition(), {5, 5, 5});

    cam->SetTarget(motor);
    Frames(1);
    Vector3 at = CameraPosition();
    cam->SetLock(true);
    motor->GetTransform().SetPosition({0, 3, 8});
    Frames(3);
    ExpectNear(CameraPosition(), at);
    cam->SetLock(false);
    // A single frame is enough after unlocking: the camera goes straight to the orbit round the
    // character's new place and does not travel there from where it was held.
    Frames(1);
    ExpectNear(CameraPosition(), OrbitPosition());
}

// ---- reset ---------------------------------------------------------------------------------

TEST_F(CameraManagerTest, ResetTurnsBackBehindTheCharacterAndDragsDuringItCount) {
    motor->GetTransform().SetPosition({0, 0, 0});
    cam->SetTarget(motor);
    // 300 px give 300 * 0.2 = 60 degrees of yaw, and 200 px up give 20 - 40 = -20 of pitch.
    Drag({{300, 200}});  // yaw 60, pitch -20
    Frames(1);
    // The character turns after the drag, so the reset has to read the present heading and not the
    // one SetTarget took.
    motor->GetTransform().SetRotation(Quaternion::Euler(0, -90, 0));

    cam->DoReset(0.5f);
    EXPECT_TRUE(cam->IsResetting());
    // The angles jump to their goal as soon as the reset starts; just the transform is tweened.
    // OrbitPosition therefore already gives the end point, and the midway check measures how far
    // the camera still is from it.
    EXPECT_NEAR(cam->Yaw(), -90, 1e-3f);
    EXPECT_FLOAT_EQ(cam->Pitch(), 20);
    Frames(15);  // half way: the tween, not the follow, moves the camera
    EXPECT_TRUE(cam->IsResetting());
    Vector3 midway = CameraPosition();
    EXPECT_GT((midway - OrbitPosition()).Magnitude(), 0.1f);

    // 50 px add 10 degrees to the new goal, -90 + 10 = -80, while the tween is still running.
    Drag({{50, 0}});  // during the reset: yaw -80
    EXPECT_NEAR(cam->Yaw(), -80, 1e-3f);
    // Together with the first 15 this makes 35 frames. The half second needs 30, so the drag must
    // not have prolonged the reset.
    Frames(20);
    EXPECT_FALSE(cam->IsResetting());
    Frames(1);
    ExpectNear(CameraPosition(), OrbitPosition());
    EXPECT_LT(Quaternion::Angle(cam->GetTransform().Rotation(), Quaternion::Euler(20, -80, 0)), 0.01f);
}

TEST_F(CameraManagerTest, AResetEndsWhereTheFollowTakesOverAndAKilledTweenDoesNotFreezeIt) {
    motor->GetTransform().SetPosition({1, 0, 1});
    cam->SetTarget(motor);
    cam->DoReset(0.25f);
    // A quarter of a second is 15 frames; the sixteenth lets the reset finish.
    Frames(16);
    ASSERT_FALSE(cam->IsResetting());
    ExpectNear(CameraPosition(), OrbitPosition());  // no jump at the hand-over

    cam->DoReset(1);
    Frames(2);
    // Just 2 of 60 frames have run, so this tween never reaches its end. IsResetting must notice
    // that it is gone, or the follow would stay switched off.
    engine::Tweens::Kill(&cam->GetGameObject());  // someone ends the camera's tweens
    Frames(1);
    EXPECT_FALSE(cam->IsResetting());
    ExpectNear(CameraPosition(), OrbitPosition());
}

// ---- fade and finish -----------------------------------------------------------------------

TEST_F(CameraManagerTest, ACameraPushedNearerThanItsMinimumFadesTheCharacterAndBringsItBack) {
    auto* part = engine::GameObject::Create("Body", &motor->GetTransform());
    auto* body = part->AddComponent<engine::MeshRenderer>();
    const int fadeId = engine::Shader::PropertyToID(engine::PROPERTY_FADE);
    // Reads the fade the renderer really carries. A block without the property means that nothing
    // has faded the part, so it counts as fully visible, 1.
    auto fadeOfBody = [&] {
        engine::MaterialPropertyBlock block;
        body->GetPropertyBlock(block);
        return block.HasFloat(fadeId) ? block.GetFloat(fadeId) : 1.0f;
    };
    struct Case {
        const char* what;
        float wallFront;  // z of the wall's face behind the character; 0: no wall
        float fadeMin, fadeMax;
    };
    // The order matters: the last row shows the character coming back because the row before it
    // has faded it almost away.
    const Case cases[] = {
        {"open space", 0, 1, 1},
        {"a wall 3 m behind leaves room", -3, 1, 1},
        {"a wall 1.6 m behind fades it part way", -1.6f, 0.2f, 0.8f},
        {"a wall at its back all but hides it", -0.5f, 0, CameraManager::FADED_CHARACTER + 0.01f},
        {"the wall gone, it is whole again", 0, 1, 1},
    };
    cam->SetTarget(motor);
    cam->DoReset(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wall is 1 m deep, so its centre lies half a metre behind the wanted face: -1.6 gives
        // a centre of -2.1.
        engine::BoxCollider* wall = c.wallFront < 0 ? Wall({0, 2, c.wallFront - 0.5f}, {10, 8, 1}) : nullptr;
        Frames(30);  // the glide back out takes a few frames
        EXPECT_GE(fadeOfBody(), c.fadeMin);
        EXPECT_LE(fadeOfBody(), c.fadeMax);
        // The value the camera reports must be the one that reached the renderer.
        EXPECT_FLOAT_EQ(cam->CharacterFade(), fadeOfBody());
        if (wall) engine::DestroyImmediate(&wall->GetGameObject());
        engine::Physics::SyncTransforms();
    }
}

TEST_F(CameraManagerTest, TheFinishSwingsRoundToTheCharactersFaceAndIgnoresDrags) {
    std::vector<bool> told;
    cam->onResetButtonShown = [&](bool shown) { told.push_back(shown); };
    motor->GetTransform().SetPosition({0, 0, 0});
    motor->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // running along +x
    cam->SetTarget(motor);
    // 300 px up give 20 - 60 = -40, beyond the hint's limit of -5.
    Drag({{0, 300}});  // pitch -40: the reset button shows
    Frames(1);
    ASSERT_EQ(told, (std::vector<bool>{true}));

    cam->Celebrate();
    // Checked before a frame runs: Celebrate itself withdraws the button.
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "the button goes with the finish";
    Frames(30);
    float halfway = cam->Yaw();
    // The swing goes from the heading of 90 to 90 + 180 = 270. Lying strictly between them shows a
    // gradual turn and not a jump.
    EXPECT_GT(halfway, 90);
    EXPECT_LT(halfway, 270);
    // Had this counted, it would have turned the yaw by 100 degrees, and the end angles below
    // would be missed.
    Drag({{500, 500}});  // ignored
    // The cast drops any part of a frame, and the 5 extra frames cover that, on top of the 30
    // already run.
    Frames(static_cast<int>(CameraManager::CELEBRATE_TIME / DT) + 5);
    EXPECT_NEAR(cam->Yaw(), 270, 1e-2f);
    EXPECT_NEAR(cam->Pitch(), CameraManager::CELEBRATE_PITCH, 1e-2f);
    Vector3 toCamera = CameraPosition() - motor->GetTransform().Position();
    // At yaw 270 the view points along -x, so the camera stands on the +x side, looking at the
    // face.
    EXPECT_GT(toCamera.x, 3.0f) << "in front of the character, which faces +x";
    EXPECT_LT(toCamera.Magnitude(), 6.0f) << "nearer than the usual orbit";
    cam->DoReset(0.25f);
    EXPECT_FALSE(cam->IsResetting()) << "a respawn's reset does not undo the finish";
    EXPECT_EQ(told.size(), 2u);
}

// ---- drag handler --------------------------------------------------------------------------

TEST_F(CameraManagerTest, TheScreenAreaForwardsItsDragsToTheMainCamera) {
    auto* area = engine::GameObject::Create("CameraDrag");
    auto* handler = area->AddComponent<CameraDragHandler>();
    // The handler finds the camera by itself; nothing here hands it over.
    EXPECT_EQ(handler->Target(), cam);
    auto* drag = area->GetComponent<engine::DragArea>();
    ASSERT_NE(drag, nullptr) << "brings its own drag area";

    auto e = Delta(0, 0);
    // The events enter through the drag area, as from the screen, so the wiring between area and
    // handler is tested as well.
    drag->OnBeginDrag(e);
    EXPECT_TRUE(cam->IsDragging());
    e = Delta(100, -50);
    drag->OnDrag(e);
    // The end event still carries the last movement. The angles below, 100 * 0.2 = 20 and 20 + 50
    // * 0.2 = 30, show that it is not counted a second time.
    drag->OnEndDrag(e);
    EXPECT_FALSE(cam->IsDragging());
    EXPECT_NEAR(cam->Yaw(), 20, 1e-3f);
    EXPECT_NEAR(cam->Pitch(), 30, 1e-3f);

    // Without a draggable camera the drags go nowhere, and nothing breaks.
    engine::DestroyImmediate(cam);
    // The handler must not hold on to the destroyed camera; from here on `cam` is dangling too.
    EXPECT_EQ(handler->Target(), nullptr);
    e = Delta(0, 0);
    drag->OnBeginDrag(e);
    drag->OnDrag(e);
    drag->OnEndDrag(e);
}

}  // namespace
