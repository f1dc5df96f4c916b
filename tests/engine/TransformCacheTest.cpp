// The world values a transform keeps, checked against the same values worked out from the
// local ones through the parent chain, after the changes that must make them stale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Matrix4x4.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;
using enginetest::EngineTest;

namespace {

// The world values from the local ones alone, walking the parent chain on every call.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
// Divides axis by axis, with an axis of scale zero giving 0 instead of infinity: (4, 5, 6) by (2,
// 0, 0.5) is (2, 0, 12).
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
// Applies scale, then rotation, then position at each level, from t up to the root. With scale 2,
// no rotation and position (3, 0, 0), the point (1, 0, 0) becomes (5, 0, 0) in the parent.
Vector3 ChainPoint(const Transform* t, const Vector3& p) {
    Vector3 local = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
    return t->Parent() ? ChainPoint(t->Parent(), local) : local;
}
// Undoes the levels in the opposite order: it recurses first, so the root is undone before its
// children, and within a level position goes before rotation and rotation before scale. Where a
// scale axis is zero, that coordinate comes back as 0, not as the original.
Vector3 ChainInversePoint(const Transform* t, const Vector3& p) {
    Vector3 inParent = t->Parent() ? ChainInversePoint(t->Parent(), p) : p;
    return InverseScale(Quaternion::Inverse(t->LocalRotation()) * (inParent - t->LocalPosition()), t->LocalScale());
}
Vector3 ChainVector(const Transform* t, const Vector3& v) {
    Vector3 local = t->LocalRotation() * Vector3::Scale(t->LocalScale(), v);
    return t->Parent() ? ChainVector(t->Parent(), local) : local;
}
Vector3 ChainInverseVector(const Transform* t, const Vector3& v) {
    Vector3 inParent = t->Parent() ? ChainInverseVector(t->Parent(), v) : v;
    return InverseScale(Quaternion::Inverse(t->LocalRotation()) * inParent, t->LocalScale());
}
// The parent's rotation stands on the left, so the local one acts first.
Quaternion ChainRotation(const Transform* t) {
    return t->Parent() ? ChainRotation(t->Parent()) * t->LocalRotation() : t->LocalRotation();
}
// A product per axis that ignores the rotations between levels, so for a turned child of an
// unevenly scaled parent it is not the true stretch in the world.
Vector3 ChainScale(const Transform* t) {
    return t->Parent() ? Vector3::Scale(ChainScale(t->Parent()), t->LocalScale()) : t->LocalScale();
}

// Relative to the size of the values compared: deep chains of scaled parents reach far.
void ExpectClose(const Vector3& kept, const Vector3& chain, const std::string& what) {
    // A chain value of length 500 allows a difference of 0.05. The floor of 1 keeps the tolerance
    // from shrinking to nothing for values near zero.
    const float tolerance = 1e-4f * std::fmax(1.0f, chain.Magnitude());
    EXPECT_NEAR(kept.x, chain.x, tolerance) << what;
    EXPECT_NEAR(kept.y, chain.y, tolerance) << what;
    EXPECT_NEAR(kept.z, chain.z, tolerance) << what;
}

void ExpectMatchesChain(const Transform* t) {
    const std::string name = "on '" + t->Name() + "'";
    const Vector3 probes[] = {Vector3::Zero(), {1.0f, -2.0f, 0.5f}, {-3.0f, 0.25f, 7.0f}};
    ExpectClose(t->Position(), ChainPoint(t, Vector3::Zero()), "Position " + name);
    // q and -q are the same rotation, so the sign of the dot product is dropped and its size must
    // be close to 1.
    EXPECT_GT(std::fabs(Quaternion::Dot(t->Rotation(), ChainRotation(t))), 1.0f - 1e-5f) << "Rotation " << name;
    ExpectClose(t->LossyScale(), ChainScale(t), "LossyScale " + name);
    ExpectClose(t->Forward(), ChainRotation(t) * Vector3::Forward(), "Forward " + name);
    for (const Vector3& p : probes) {
        ExpectClose(t->TransformPoint(p), ChainPoint(t, p), "TransformPoint " + name);
        ExpectClose(t->InverseTransformPoint(p), ChainInversePoint(t, p), "InverseTransformPoint " + name);
        ExpectClose(t->TransformVector(p), ChainVector(t, p), "TransformVector " + name);
        ExpectClose(t->InverseTransformVector(p), ChainInverseVector(t, p), "InverseTransformVector " + name);
        // A direction is turned but not scaled, unlike the vectors above, so the rotation alone is
        // the measure.
        ExpectClose(t->TransformDirection(p), ChainRotation(t) * p, "TransformDirection " + name);
        ExpectClose(t->InverseTransformDirection(p), Quaternion::Inverse(ChainRotation(t)) * p,
                    "InverseTransformDirection " + name);
        ExpectClose(t->LocalToWorldMatrix().MultiplyPoint3x4(p), ChainPoint(t, p), "LocalToWorldMatrix " + name);
        ExpectClose(t->WorldToLocalMatrix().MultiplyPoint3x4(p), ChainInversePoint(t, p), "WorldToLocalMatrix " + name);
    }
}

// A small tree: Root > A > B > C, and Root > D.
struct Tree {
    Transform* root;
    Transform* a;
    Transform* b;
    Transform* c;
    Transform* d;
    std::vector<Transform*> All() const { return {root, a, b, c, d}; }
};

Tree MakeTree() {
    Tree t;
    t.root = GameObject::Create("Root")->GetTransform();
    t.a = GameObject::Create("A", t.root)->GetTransform();
    t.b = GameObject::Create("B", t.a)->GetTransform();
    t.c = GameObject::Create("C", t.b)->GetTransform();
    t.d = GameObject::Create("D", t.root)->GetTransform();
    t.root->SetLocalPosition({1, 2, 3});
    t.root->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    t.a->SetLocalPosition({0, 1, 0});
    t.a->SetLocalScale({2, 1, 0.5f});
    t.b->SetLocalPosition({3, 0, -1});
    // Turned by 90 degrees about y, B has its x axis along A's z. One unit along it is 0.5 long in
    // the world, while the product per axis in ChainScale gives 2 for x, so points below here
    // cannot be worked out from LossyScale.
    t.b->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    t.c->SetLocalPosition({0.5f, 0.5f, 0.5f});
    t.c->SetLocalScale({1.5f, 1.5f, 1.5f});
    t.d->SetLocalPosition({-4, 0, 2});
    return t;
}

// One edit of the tree. The name ends up in the test's name, so it must be unique and made of
// letters, digits or underscores.
struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};
// googletest looks this function up when it prints a parameter, which then shows as its name
// instead of raw bytes.
void PrintTo(const Change& _Change, std::ostream* _Out) { *_Out << _Change.name; }

class TransformCache : public EngineTest, public ::testing::WithParamInterface<Change> {};
class TransformWorld : public EngineTest {};

}  // namespace

TEST_P(TransformCache, WorldReadsMatchTheParentChainAfterTheChange) {
    Tree tree = MakeTree();
    // Without these reads there might be nothing kept yet, and a change that forgot to mark a
    // value stale would go unnoticed.
    for (Transform* t : tree.All()) t->Position();  // everything kept before the change
    GetParam().apply(tree);
    for (Transform* t : tree.All()) ExpectMatchesChain(t);
    // The checks have read the values again by now. The reparenting cases move B to D the first
    // time and back to A here.
    GetParam().apply(tree);  // and once more on what the first change left
    for (Transform* t : tree.All()) ExpectMatchesChain(t);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(
        Change{"NoChange", [](Tree&) {}},
        Change{"MoveRoot", [](Tree& t) { t.root->SetLocalPosition(t.root->LocalPosition() + Vector3(5, -1, 2)); }},
        Change{"RotateMiddle", [](Tree& t) { t.a->Rotate({0, 45, 10}, Space::Self); }},
        Change{"WorldMoveOfADeepChild", [](Tree& t) { t.c->SetPosition({9, 9, 9}); }},
        Change{"WorldRotationOfAChild", [](Tree& t) { t.b->SetRotation(Quaternion::Euler(5, 6, 7)); }},
        Change{"TranslateInWorldAndSelf",
               [](Tree& t) {
                   t.b->Translate({1, 0, 0}, Space::World);
                   t.b->Translate({0, 0, 1}, Space::Self);
               }},
        Change{"LookAt", [](Tree& t) { t.a->LookAt({20, 0, 20}); }},
        Change{"ScaleMiddleToZero", [](Tree& t) { t.a->SetLocalScale({0, 1, 1}); }},
        Change{"ScaleRootToZeroOnEveryAxis", [](Tree& t) { t.root->SetLocalScale(Vector3::Zero()); }},
        Change{"ReparentKeepingWorld", [](Tree& t) { t.b->SetParent(t.b->Parent() == t.d ? t.a : t.d, true); }},
        Change{"ReparentKeepingLocal", [](Tree& t) { t.b->SetParent(t.b->Parent() == t.d ? t.a : t.d, false); }},
        Change{"DetachToRootAndBack",
               [](Tree& t) {
                   t.b->SetParent(nullptr, true);
                   // Read while B has no parent, so that a value is kept which the next SetParent,
                   // with the local values unchanged, must make stale.
                   t.b->Position();
                   t.b->SetParent(t.a, false);
               }},
        Change{"EulerAnglesOnEveryLevel",
               [](Tree& t) {
                   for (Transform* x : t.All()) x->SetLocalEulerAngles(x->LocalEulerAngles() + Vector3(3, 7, 11));
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(TransformWorld, ADeepChainKeepsMatchingTheChainWhenAnyLevelMoves) {
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    // Each link scales x by 1.02 and y by 0.99, so over 40 links the product grows to about 2.21
    // and shrinks to about 0.67.
    for (int i = 0; i < 40; ++i) {
        Transform* t = GameObject::Create("Link" + std::to_string(i), parent)->GetTransform();
        t->SetLocalPosition({1.0f, 0.0f, 0.25f});
        t->SetLocalRotation(Quaternion::Euler(0.0f, 9.0f, 2.0f));
        t->SetLocalScale({1.02f, 0.99f, 1.0f});
        chain.push_back(t);
        parent = t;
    }
    ExpectMatchesChain(chain.back());
    for (size_t level : {size_t{0}, size_t{17}, size_t{39}}) {
        chain[level]->SetLocalPosition(chain[level]->LocalPosition() + Vector3(0.5f, 1.0f, 0.0f));
        // The moved link, one halfway between it and the end, and the last: 0, 19 and 39 for level
        // 0, then 17, 28 and 39. Level 39 gives the last link three times.
        for (Transform* t : {chain[level], chain[(level + 39) / 2], chain.back()}) ExpectMatchesChain(t);
    }
}

TEST_F(TransformWorld, WorldChangeCountMovesWithEveryChangeAboveAndNotWithSiblings) {
    Tree tree = MakeTree();
    const uint64_t c = tree.c->WorldChangeCount(), d = tree.d->WorldChangeCount();
    tree.a->SetLocalPosition({0, 2, 0});
    EXPECT_NE(tree.c->WorldChangeCount(), c);  // below the change
    EXPECT_EQ(tree.d->WorldChangeCount(), d);  // beside it
    const uint64_t afterOne = tree.c->WorldChangeCount();
    tree.root->SetLocalScale({2, 2, 2});
    tree.root->SetLocalScale({3, 3, 3});  // a second change before anything reads
    EXPECT_NE(tree.c->WorldChangeCount(), afterOne);
    const uint64_t settled = tree.c->WorldChangeCount();
    EXPECT_EQ(tree.c->WorldChangeCount(), settled);  // reading changes nothing
}
