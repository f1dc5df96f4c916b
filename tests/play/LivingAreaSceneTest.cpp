/*
 * Plays a small scene in which a circle grows frame by frame, and checks what that growth revives,
 * in which order, and which area it leaves covered. A helper component drives the circle through
 * its Start and Update, while the fixture points the content root at the play tests' own content
 * and restores it afterwards. The test steps the runtime by hand, so the circle must be registered
 * by a first step before the phase change is announced and the growth is watched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/MeshRenderer.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Revivable.h"
#include "support/engine/EngineFixture.h"

// Stands in for a bubble spot: registers its circle at start, then grows it each frame.
class BubbleGrower : public engine::Behaviour {
public:
    float m_ToRadius = 5.0f;
    float m_Speed = 1.0f;
    // The defaults above would stop the circle at 5, while the test expects 6: the scene's own
    // values come in through these names, so renaming one here means renaming it in the scene too.
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_ToRadius", m_ToRadius);
        _Visitor.Field("m_Speed", m_Speed);
    }
    void Start() override {
        m_Circle = GetComponent<Circle>();
        m_Circle->Init(false, false);
        m_Circle->Refresh(0.1f);
    }
    void Update() override {
        if (!m_Circle || m_Circle->m_Radius >= m_ToRadius) return;
        // The min makes the last step land exactly on the target, after which the early return
        // ends the refreshes: with target 5, speed 1 and a 0.05 s frame, 4.98 would give 5.03 and
        // is cut to 5.
        m_Circle->Refresh(std::min(m_ToRadius, m_Circle->m_Radius + m_Speed * engine::Time::DeltaTime()));
    }

private:
    Circle* m_Circle = nullptr;
};
OUTPOST_REGISTER_COMPONENT(BubbleGrower)

namespace {

class LivingAreaScene : public enginetest::EngineTest {
protected:
    void SetUp() override {
        engine::Content::SetRoot(std::string(OUTPOST_CONTENT_DIR) + "/../tests/play/content");
        engine::Resources::UnloadAll();
        // Cleared so that the zero expected after loading counts this test's errors alone.
        engine::ContentLog::ResetErrorCount();
    }
    void TearDown() override {
        // The runtime goes first, while the resources its scene was loaded with are still there.
        m_runtime.reset();
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
    }
    static Revivable* Element(const char* _Name) { return engine::GameObject::Find(_Name)->GetComponent<Revivable>(); }
};

}  // namespace

TEST_F(LivingAreaScene, AGrowingBubbleRevivesWhatItReachesAndDrawsTheArea) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("LivingArea"));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    CircleManager* manager = CircleManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->RevivableSpots().size(), 3u);
    engine::Transform* stem = engine::GameObject::Find("Stem")->GetTransform();
    engine::GameObject* broken = engine::GameObject::Find("Broken");
    engine::GameObject* whole = engine::GameObject::Find("Rock")->GetTransform()->Find("Whole")->GetGameObject();
    EXPECT_FALSE(whole->ActiveSelf());  // hidden from creation

    Rt().Step(0.05);  // the bubble registers and starts growing
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME);
    EXPECT_FALSE(Element("Sprout")->IsRevived());

    std::vector<std::string> order;
    bool sproutGrowing = false;
    // 100 steps of 0.05 make 5 seconds, which must cover the whole growth and the revive
    // animations, since the final states are checked right after.
    for (int frame = 0; frame < 100; ++frame) {
        Rt().Step(0.05);
        for (const char* name : {"Sprout", "Rock"}) {
            // Each name is recorded once, at the first frame it is seen revived; two revived in
            // the same frame would be listed in the loop's order.
            if (Element(name)->IsRevived() && std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
        }
        float s = stem->LocalScale().x;
        // Latches once any frame shows a scale strictly between 0.2 and 1, so a jump straight to 1
        // leaves it false.
        sproutGrowing = sproutGrowing || (s > 0.2f && s < 1.0f);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Sprout", "Rock"}));  // the edge reaches 3 before 5
    EXPECT_FALSE(Element("Crate")->IsRevived());
    EXPECT_TRUE(sproutGrowing);  // animated, not set at once
    EXPECT_FLOAT_EQ(stem->LocalScale().x, 1.0f);
    auto* leaves = engine::GameObject::Find("Leaves")->GetComponent<engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(leaves->GetMaterial()->GetFloat("_ColorCutoff"), 1.0f);
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_TRUE(whole->ActiveSelf());
    EXPECT_EQ(whole->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Grow");

    ASSERT_EQ(manager->Arcs().size(), 1u);
    EXPECT_FLOAT_EQ(manager->Arcs()[0].m_Radius, 6.0f);
    EXPECT_NE(engine::GameObject::Find("Circle_0"), nullptr);
    EXPECT_NE(engine::GameObject::Find("CircleFog"), nullptr);
    // 5.9 and 6.1 lie 0.1 on either side of the arc's radius of 6.
    EXPECT_TRUE(manager->IsPositionInside(engine::Vector3(5.9f, 0, 0), 0.0f));
    EXPECT_FALSE(manager->IsPositionInside(engine::Vector3(6.1f, 0, 0), 0.0f));
}
