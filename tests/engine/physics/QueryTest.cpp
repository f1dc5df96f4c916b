/*
 * Checks collision geometry on two levels. The first two tests run tables of bare shapes through
 * shapes::Overlap and shapes::Raycast, with no runtime or objects involved. The others create
 * objects with colliders or a body in a running engine and go through Physics, which adds layers,
 * triggers, enabled state and ordering on top of the geometry. Queries there see the scene as it
 * is at the call, while bodies move only when Rt().Step runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

TEST(ColliderShapes, OverlapTable) {
    using S = ColliderShape;
    // Turned by 45 degrees, a box with half size 1 reaches 1.414 along x and z with its edges
    // instead of 1 with its faces.
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    // Boxes are given by centre, half size and rotation, capsules by the two ends of their axis
    // and a radius.
    struct Case {
        const char* what;
        S a, b;
        bool overlap;
    };
    // Touching counts as overlap: the first pair is exactly 2 apart with radii of 1 each. Many
    // rows are near misses that a rougher test would get wrong. The sphere off the box corner is
    // 1.13 from the edge with a radius of 1, though it overlaps the box along each axis taken
    // alone. The turned box at 2.3 reaches in to 0.886, inside the other's face at 1, while at 2.5
    // it stops at 1.086.
    const Case cases[] = {
        {"spheres touching", S::Sphere({0, 0, 0}, 1), S::Sphere({2, 0, 0}, 1), true},
        {"spheres apart", S::Sphere({0, 0, 0}, 1), S::Sphere({2.01f, 0, 0}, 1), false},
        {"sphere near box face", S::Sphere({1.9f, 0, 0}, 1), S::Box({0, 0, 0}, {1, 1, 1}, {}), true},
        {"sphere off box corner", S::Sphere({1.8f, 1.8f, 0}, 1), S::Box({0, 0, 0}, {1, 1, 1}, {}), false},
        {"sphere near a turned box's corner", S::Sphere({1.9f, 0, 0}, 0.5f), S::Box({0, 0, 0}, {1, 1, 1}, yaw45), true},
        {"sphere beside a turned box's face", S::Sphere({1.3f, 0, 1.3f}, 0.3f), S::Box({0, 0, 0}, {1, 1, 1}, yaw45), false},
        {"boxes side by side", S::Box({0, 0, 0}, {1, 1, 1}, {}), S::Box({1.99f, 0, 0}, {1, 1, 1}, {}), true},
        {"turned box reaching in with a corner", S::Box({0, 0, 0}, {1, 1, 1}, {}), S::Box({2.3f, 0, 0}, {1, 1, 1}, yaw45), true},
        {"turned box just short", S::Box({0, 0, 0}, {1, 1, 1}, {}), S::Box({2.5f, 0, 0}, {1, 1, 1}, yaw45), false},
        {"boxes crossed diagonally apart", S::Box({0, 0, 0}, {2, 0.1f, 0.1f}, yaw45), S::Box({1.2f, 0, 1.2f}, {0.2f, 0.2f, 0.2f}, {}), false},
        {"capsule over sphere", S::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), S::Sphere({0.9f, 1.2f, 0}, 0.5f), true},
        {"capsule beyond its cap", S::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), S::Sphere({0, 2.1f, 0}, 0.5f), false},
        {"crossed capsules", S::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f), S::Capsule({0, -2, 0.5f}, {0, 2, 0.5f}, 0.3f), true},
        {"parallel capsules apart", S::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f), S::Capsule({-2, 0, 0.7f}, {2, 0, 0.7f}, 0.3f), false},
        {"capsule through a box", S::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), S::Box({0, 0, 0}, {1, 1, 1}, {}), true},
        // The edge at y = z = 1 lies 0.424 from the capsule's axis.
        {"capsule grazing a box edge", S::Capsule({-5, 1.3f, 1.3f}, {5, 1.3f, 1.3f}, 0.45f), S::Box({0, 0, 0}, {1, 1, 1}, {}), true},
        {"capsule clear of a box edge", S::Capsule({-5, 1.3f, 1.3f}, {5, 1.3f, 1.3f}, 0.4f), S::Box({0, 0, 0}, {1, 1, 1}, {}), false},
        {"capsule over a turned box", S::Capsule({-5, 1.3f, 1.3f}, {5, 1.3f, 1.3f}, 0.4f), S::Box({0, 0, 0}, {1, 1, 1}, yaw45), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapes::Overlap(c.a, c.b), c.overlap) << c.what;
        // Overlap must not depend on the order of the two shapes, so each row is run both ways.
        EXPECT_EQ(shapes::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(ColliderShapes, RaycastTable) {
    using S = ColliderShape;
    // On rows that expect a miss, distance and normal are fillers and are not compared.
    struct Case {
        const char* what;
        S shape;
        Ray ray;
        bool hit;
        float distance;
        Vector3 normal;
    };
    // A ray that starts inside a shape does not hit it. For the turned box, the near edge is at 5
    // - 1.414 and the face falls back at 45 degrees, so 0.2 to the side adds 0.2 to the distance,
    // about 3.786. The capsule's cap tops out at 1 + 0.5, which is 8.5 below the ray's start at
    // 10.
    const Case cases[] = {
        {"sphere ahead", S::Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), true, 4, {0, 0, -1}},
        {"sphere behind", S::Sphere({0, 0, -5}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
        {"inside a sphere", S::Sphere({0, 0, 0}, 1), Ray({0, 0, 0}, {0, 0, 1}), false, 0, {}},
        {"box face", S::Box({0, 0, 5}, {1, 1, 1}, {}), Ray({0, 0.5f, 0}, {0, 0, 1}), true, 4, {0, 0, -1}},
        {"box from above", S::Box({0, 0, 0}, {2, 1, 2}, {}), Ray({0.5f, 10, 0}, {0, -1, 0}), true, 9, {0, 1, 0}},
        {"box missed", S::Box({0, 0, 5}, {1, 1, 1}, {}), Ray({1.5f, 0, 0}, {0, 0, 1}), false, 0, {}},
        {"turned box face", S::Box({0, 0, 5}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)), Ray({0.2f, 0, 0}, {0, 0, 1}),
         true, 5 - std::sqrt(2.0f) + 0.2f, Vector3(1, 0, -1).Normalized()},
        {"capsule side", S::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f), Ray({0, 0.3f, 0}, {0, 0, 1}), true, 4.5f, {0, 0, -1}},
        {"capsule cap", S::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), Ray({0, 10, 0}, {0, -1, 0}), true, 8.5f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // No row expects a negative distance, so a hit that failed to write its distance shows up.
        float d = -1;
        Vector3 n;
        bool hit = shapes::Raycast(c.shape, c.ray, 100, d, n);
        EXPECT_EQ(hit, c.hit) << c.what;
        // A wrong result has been reported by now; the rest makes sense for an expected hit alone.
        if (!hit || !c.hit) continue;
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.what;
        EXPECT_TRUE(n == c.normal || (n - c.normal).Magnitude() < 1e-3f) << c.what;
    }
    float d;
    Vector3 n;
    // The sphere's front is at 4, just past the limit of 3.9.
    EXPECT_FALSE(shapes::Raycast(S::Sphere({0, 0, 5}, 1), Ray({0, 0, 0}, {0, 0, 1}), 3.9f, d, n)) << "too short";
}

class Queries : public enginetest::EngineTest {
protected:
    // Creates an object with one collider of the given type, sets layer and position before the
    // collider is added, and returns the collider, from which a test can get back to its object.
    template <class T>
    T* Make(const std::string& name, const Vector3& at, int32_t layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        T* c = go->AddComponent<T>();
        c->SetIsTrigger(trigger);
        return c;
    }
    // Keeps the order of the query's result, so the comparisons below check the order as well as
    // the members.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->Name());
        return out;
    }
};

TEST_F(Queries, OverlapSphereFiltersByLayerTriggerAndState) {
    Make<SphereCollider>("Near", {1, 0, 0});
    // A default box is 1 wide, so its near face is at 1.5 and just touches the query sphere. It is
    // the only trigger and the only collider on layer 6, which lets the trigger and layer filters
    // be told apart from the rest.
    Make<BoxCollider>("Zone", {0, 0, 2}, 6, true);
    Make<SphereCollider>("Far", {9, 0, 0});
    // This one and "Hidden" are well within reach; what keeps them out is a disabled collider here
    // and an inactive object there.
    auto* off = Make<SphereCollider>("Off", {0, 0, -1});
    off->SetEnabled(false);
    Make<CapsuleCollider>("Hidden", {-1, 0, 0})->GetGameObject()->SetActive(false);
    using Q = QueryTriggerInteraction;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Physics::AllLayers(), Q::Ignore)),
              (std::vector<std::string>{"Near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f, LayerMask(1 << 6))), (std::vector<std::string>{"Zone"}));
    // The global switch decides for queries that name no trigger mode. An explicit Collide, as
    // below, overrides it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"Near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Physics::AllLayers(), Q::Collide)),
              (std::vector<std::string>{"Near", "Zone"}));
    // Queries read the transforms as they are now, without waiting for a step.
    off->SetEnabled(true);
    off->GetGameObject()->GetTransform()->SetPosition({30, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({30, 0, 0}, 0.1f)), (std::vector<std::string>{"Off"}));
}

TEST_F(Queries, RaycastFindsTheNearestHitWithPointDistanceAndCollider) {
    auto* wall = Make<BoxCollider>("Wall", {0, 0, 10});
    // 1 deep around z = 10, so the front face is at 9.5.
    wall->SetSize({10, 10, 1});
    Make<SphereCollider>("Ball", {0, 0, 5});
    Make<SphereCollider>("Ignored", {0, 0, 2}, 2);  // "Ignore Raycast"
    RaycastHit hit;
    // Without a mask the ray passes through layer 2 and meets the ball, whose radius of 0.5 puts
    // its front at 4.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->Name(), "Ball");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 4.5f));
    EXPECT_EQ(hit.GetTransform(), hit.collider->GetTransform());
    // Shifted by 0.8, the ray clears the ball and goes on to the wall.
    ASSERT_TRUE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Ray({0.8f, 0, 0}, {0, 0, 1}), 9.0f));
    // A mask that names layer 2 makes the collider there visible to the ray.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, LayerMask(1 << 2)));
    EXPECT_EQ(hit.collider->Name(), "Ignored");
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers());
    // Asking for all layers brings in the one on layer 2 too. The hits come sorted from near to
    // far.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->Name(), "Ignored");
    EXPECT_EQ(all[2].collider->Name(), "Wall");
}

TEST_F(Queries, ABodyMovesByItsVelocityUnlessKinematic) {
    auto* go = GameObject::Create("Body");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetVelocity({1, 0, 0});
    Rt().Step(0.1);  // five steps of 0.02
    EXPECT_NEAR(go->GetTransform()->Position().x, 0.1f, 1e-5f);
    body->SetIsKinematic(true);
    body->MovePosition({0, 0, 3});
    // MovePosition only notes the target; the transform is unchanged until the next physics step.
    EXPECT_NEAR(go->GetTransform()->Position().z, 0.0f, 1e-6f);  // placed at the step
    // Exactly one fixed step, which places the body on the target in one go, whatever the
    // distance.
    Rt().Step(Time::FixedDeltaTime());
    EXPECT_TRUE(go->GetTransform()->Position() == Vector3(0, 0, 3));
    body->SetIsKinematic(false);
    // Cleared so that the body does not drift on from its earlier velocity now that it is no
    // longer kinematic.
    body->SetVelocity({});
    body->SetAngularVelocity({0, Mathf::PI, 0});  // half a turn per second
    // Five times 0.1 s is half a second, which at half a turn per second makes 90 degrees.
    for (int i = 0; i < 5; ++i) Rt().Step(0.1);
    EXPECT_NEAR(go->GetTransform()->EulerAngles().y, 90.0f, 1e-2f);
}
