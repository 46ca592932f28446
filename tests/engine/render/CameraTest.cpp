/*
 * Checks the camera's conversions between world, screen, viewport and ray against hand-computed
 * points, against each other and against the matrices used for drawing. Screen points carry the
 * depth along the view direction in z, which is what makes them reversible. The last tests cover
 * model matrices and the choice of the main camera. The fixture fixes the screen size, because the
 * aspect ratio enters the conversions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/TransformMatrix.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraMaths : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A 4:3 screen gives round numbers: the centre is (400, 300).
        Device::SetScreenSize(800, 600);
    }
    void TearDown() override {
        // The size is set through a static call and would outlive the test, so it is put back for
        // whatever runs next.
        Device::SetScreenSize(1280, 720);
        RuntimeTest::TearDown();
    }
    Camera* MakeCamera(const Vector3& at, const Vector3& euler, float fov = 60) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPosition(at);
        go->GetTransform().SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
};

}  // namespace

TEST_F(CameraMaths, WorldToScreenPutsTheViewEdgesOnTheScreenEdges) {
    // Looking along +z from the origin: screen origin bottom-left, y up, z the depth.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60);
    // The field of view is the full vertical angle, so half of it, 30 degrees, spans centre to top
    // edge. At depth 10 that is about 5.77 units up, and 5.77 * 800 / 600 = 7.70 units sideways.
    float halfH = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    float halfW = halfH * 800.0f / 600.0f;
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {400, 300, 10}},         {{0, halfH, 10}, {400, 600, 10}},  // top edge
        {{0, -halfH, 10}, {400, 0, 10}},                                         // bottom edge
        {{halfW, 0, 10}, {800, 300, 10}},                                        // right edge
        {{-halfW, halfH, 10}, {0, 600, 10}},                                     // top-left corner
        {{0, halfH * 2, 20}, {400, 600, 20}},  // twice as far, twice as high: same spot
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera reads as negative depth";
}

TEST_F(CameraMaths, ScreenPointsRoundTripThroughTheWorldForAMovedCamera) {
    // Pitch, yaw and roll are all non-zero, so a wrong rotation order or a dropped axis would show
    // up.
    Camera* cam = MakeCamera({3, 4, -7}, {25, 140, 10}, 48);
    for (Vector3 screen :
         {Vector3(0, 0, 1), Vector3(800, 600, 5), Vector3(123, 456, 37.5f), Vector3(400, 300, 0.5f)}) {
        Vector3 world = cam->ScreenToWorldPoint(screen);
        // The tolerance is in pixels for x and y and in world units for z.
        ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-2f);
    }
    // The viewport centre lies straight ahead.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 12}),
               cam->GetTransform().Position() + cam->GetTransform().Forward() * 12);
}

TEST_F(CameraMaths, ScreenPointToRayStartsOnTheNearPlaneAndHitsWhatThePixelShows) {
    Camera* cam = MakeCamera({-2, 6, 1}, {35, -60, 0}, 70);
    cam->nearClipPlane = 0.5f;
    Vector3 target(4, 1.5f, 9);
    Vector3 screen = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(Vector2(screen.x, screen.y));
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
    // The dot product with the forward axis measures depth, not distance. For a pixel away from
    // the centre the ray starts farther than 0.5 from the camera, yet its depth must still be 0.5.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->GetTransform().Position(), cam->GetTransform().Forward()),
                0.5f, 1e-4f);
    // The target lies on the ray.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-2f);
}

TEST_F(CameraMaths, TheRendererMatricesAgreeWithTheCameraMaths) {
    Camera* cam = MakeCamera({1, 2, 3}, {10, 200, 0}, 55);
    // The view matrix is applied first, then the projection, so the product reads right to left.
    Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
    for (Vector3 p : {Vector3(1, 2, 10), Vector3(-4, 0, -6), Vector3(3, 5, -2)}) {
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 viewport = cam->WorldToViewportPoint(p);
        // A point behind the camera has no meaningful screen position. At yaw 200 the camera looks
        // mostly along -z, so (1, 2, 10), seen from z = 3, is skipped here.
        if (viewport.z <= 0) continue;
        // Clip coordinates run from -1 to 1 and the viewport from 0 to 1, so 0 maps to 0.5.
        EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraMaths, ModelMatricesMatchTheTransformsAndInvertCleanly) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform().SetPosition({10, 0, 2});
    parent->GetTransform().SetEulerAngles({0, 90, 30});
    // Uneven scale on the parent combined with a rotated child shears the result, which a single
    // position, rotation and scale could not express. The matrix has to follow the whole chain.
    parent->GetTransform().SetLocalScale({2, 1, 3});
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    child->GetTransform().SetLocalEulerAngles({45, 0, 0});
    Matrix4x4 m = LocalToWorldMatrix(child->GetTransform());
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, -2, 0.5f), Vector3(-3, 4, 7)}) {
        ExpectNear(m.MultiplyPoint3x4(p), child->GetTransform().TransformPoint(p));
        ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    }
}

TEST_F(CameraMaths, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* tagged = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(), first) << "without a tag the first active camera draws";
    tagged->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // The tagged camera still exists but is disabled, so removing the other one leaves no
    // candidate and Main returns null.
    DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}
