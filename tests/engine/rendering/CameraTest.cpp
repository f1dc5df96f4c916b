/*
 * Checks a camera's answers against values worked out by hand: points carried between world,
 * screen and viewport space, picking rays, main-camera lookup, fog and the in-view test. The
 * fixture's camera starts unmoved and unturned, so depth is simply world z. Tests change the
 * camera and the global screen or fog state step by step, so statement order matters. The last
 * test uses a slower reference function in place of hand-worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {

class Cameras : public enginetest::EngineTest {
protected:
    // At 90 degrees the half height of the view equals the depth, and the 2:1 screen makes the
    // half width twice the depth. At depth 10 the view therefore spans x from -20 to 20 and y from
    // -10 to 10.
    void SetUp() override {
        Screen::SetResolution(1000, 500);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        camera->SetFieldOfView(90);
    }
    void TearDown() override { Screen::ResetSettings(); }
    // Compares by the length of the difference, so small rounding passes; a NaN fails, since it is
    // not less than the limit.
    static void Near(const Vector3& got, const Vector3& want, const char* what) {
        EXPECT_LT((got - want).Magnitude(), 1e-3f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(Cameras, PerspectiveConversionsBetweenWorldScreenAndViewport) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    Near(camera->WorldToScreenPoint({0, 0, 10}), {500, 250, 10}, "centre");
    // 10 out of a half width of 20 is halfway from the centre at 500 to the right edge at 1000.
    // The third value stays the depth in world units.
    Near(camera->WorldToScreenPoint({10, 0, 10}), {750, 250, 10}, "right");
    Near(camera->WorldToViewportPoint({-20, -10, 10}), {0, 0, 10}, "bottom-left corner");
    Near(camera->ScreenToWorldPoint({750, 250, 10}), {10, 0, 10}, "back to the world");
    Near(camera->ViewportToWorldPoint({1, 1, 10}), {20, 10, 10}, "top-right at 10");
    Ray ray = camera->ScreenPointToRay({750, 250, 0});
    // The ray starts at depth 0.3 although the given z is 0. The half width there is 0.6, and
    // halfway to the right edge gives x = 0.3.
    Near(ray.origin, {0.3f, 0, 0.3f}, "ray origin on the near plane");
    Near(ray.direction, Vector3(1, 0, 1).Normalized(), "ray direction");

    // Moved and turned, round trips still hold.
    camera->GetTransform()->SetPosition({5, 12, -3});
    camera->GetTransform()->SetRotation(Quaternion::Euler(40, 30, 0));
    const Vector3 point(7, 1, 14);
    Vector3 screen = camera->WorldToScreenPoint(point);
    Near(camera->ScreenToWorldPoint(screen), point, "round trip");
    Near(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(point)), point, "viewport round trip");
    Ray through = camera->ScreenPointToRay(screen);
    Vector3 toPoint = (point - through.origin).Normalized();
    Near(through.direction, toPoint, "the ray passes through the point");
}

TEST_F(Cameras, OrthographicConversions) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // The orthographic size is half the height: y reaches 5 and, at aspect 2, x reaches 10,
    // whatever the depth.
    Near(camera->WorldToViewportPoint({10, 5, 3}), {1, 1, 3}, "top-right");
    Near(camera->ScreenToWorldPoint({0, 0, 7}), {-10, -5, 7}, "bottom-left at 7");
    Ray ray = camera->ScreenPointToRay({250, 125, 0});
    Near(ray.origin, {-5, -2.5f, 0.3f}, "origin");
    Near(ray.direction, {0, 0, 1}, "along the view");
}

TEST_F(Cameras, ARayFromATapHitsWhatIsDrawnThere) {
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetPosition({10, 0, 10});
    ball->AddComponent<SphereCollider>();
    RaycastHit hit;
    // No step runs after the ball is placed, so the query itself must take in the new collider and
    // its position.
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({750, 250, 0}), hit));
    EXPECT_EQ(hit.collider->Name(), "Ball");
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({500, 250, 0})));
}

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(), camera);
    GameObject* other = GameObject::Create("Overlay");
    auto* overlay = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);  // untagged
    other->SetTag("MainCamera");
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), overlay);
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

TEST_F(Cameras, ViewportRectsAndTheSafeArea) {
    camera->SetViewportRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera->PixelWidth(), 500);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    Near(camera->WorldToScreenPoint({0, 0, 4}), {750, 250, 4}, "centre of the right half");
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 500));
    Screen::SetSafeArea({-10, 40, 1100, 400});
    // Clipped to the screen: x from -10 to 1090 becomes 0 to 1000, while y from 40 to 440 already
    // fits.
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 40, 1000, 400));
}

TEST_F(Cameras, FogBelongsToTheRuntimeAndFadesLinearly) {
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogFactor(50), 0.0f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(60);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(10), 0.0f);
    // (30 - 20) / (60 - 20) = 0.25; nearer than the start gives 0 and beyond the end gives 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(30), 0.25f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(90), 1.0f);
    Shutdown();
    m_runtime = std::make_unique<Runtime>();
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), 300.0f);
}

namespace {
// Whether any of the box is in view, corner by corner: outside only when all eight corners
// are beyond one of the six planes, in the camera's own axes.
bool InViewByCorners(const Camera& camera, const Bounds& bounds) {
    const Transform* t = camera.GetTransform();
    Vector3 mn = bounds.Min(), mx = bounds.Max();
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i pick the maximum of x, y and z: i = 5 takes max x, min y, max z. Taking
    // off the position and then undoing the rotation puts the corner in camera axes.
    for (int i = 0; i < 8; ++i)
        corners[i] = Quaternion::Inverse(t->Rotation()) *
                     (Vector3{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z} - t->Position());
    const float aspect = camera.Aspect(), tanHalf = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
    auto allOutside = [&](auto&& outside) {
        for (const Vector3& c : corners)
            if (!outside(c)) return false;
        return true;
    };
    // In perspective a corner behind the camera gets a negative half height, which keeps the
    // comparisons on the side planes extended through the eye.
    auto halfH = [&](const Vector3& c) { return camera.Orthographic() ? camera.OrthographicSize() : c.z * tanHalf; };
    // A big box near a corner of the view can miss it and still count as in view, because no
    // single plane has all eight corners beyond it. The camera's test must give the same answer.
    return !(allOutside([&](const Vector3& c) { return c.z < camera.NearClipPlane(); }) ||
             allOutside([&](const Vector3& c) { return c.z > camera.FarClipPlane(); }) ||
             allOutside([&](const Vector3& c) { return c.x > halfH(c) * aspect; }) ||
             allOutside([&](const Vector3& c) { return c.x < -halfH(c) * aspect; }) ||
             allOutside([&](const Vector3& c) { return c.y > halfH(c); }) ||
             allOutside([&](const Vector3& c) { return c.y < -halfH(c); }));
}
}  // namespace

TEST_F(Cameras, InViewAgreesWithTheCornerByCornerTestForManyBoxesAndPoses) {
    RandomGenerator random(5);
    camera->SetFarClipPlane(60.0f);
    int seen = 0, hidden = 0;
    for (int pose = 0; pose < 40; ++pose) {
        camera->SetOrthographic(pose % 4 == 3);
        camera->SetFieldOfView(random.Range(30.0f, 100.0f));
        camera->GetTransform()->SetPosition({random.Range(-5.0f, 5.0f), random.Range(0.0f, 10.0f), random.Range(-5.0f, 5.0f)});
        camera->GetTransform()->SetRotation(
            Quaternion::Euler(random.Range(-60.0f, 60.0f), random.Range(0.0f, 360.0f), random.Range(-20.0f, 20.0f)));
        // Taken once the pose is complete and reused for its 50 boxes; it has to match InView,
        // which is asked per box.
        const Camera::ViewTest view = camera->View();
        for (int box = 0; box < 50; ++box) {
            Bounds b({random.Range(-70.0f, 70.0f), random.Range(-20.0f, 20.0f), random.Range(-70.0f, 70.0f)},
                     {random.Range(0.0f, 12.0f), random.Range(0.0f, 6.0f), random.Range(0.0f, 12.0f)});
            const bool expected = InViewByCorners(*camera, b);
            EXPECT_EQ(camera->InView(b), expected) << "pose " << pose << ", box " << box;
            EXPECT_EQ(view.Contains(b), expected) << "pose " << pose << ", box " << box;
            (expected ? seen : hidden) += 1;
        }
    }
    EXPECT_GT(seen, 100);  // both answers well represented
    EXPECT_GT(hidden, 100);
}
