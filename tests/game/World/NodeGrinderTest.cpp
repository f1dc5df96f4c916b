/*
 * Tests NodeGrinder through a small worker that supplies the node and exposes the tool methods.
 * TakeToolOut looks up a tool for the node's resource, parents it to the hand or the worker and
 * stores it in the reference passed in, and DestroyTool clears that reference. The position and
 * currency queries follow the same node, falling back when there is none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/NodeGrinder.h"
#include "support/engine/EngineFixture.h"

namespace {

// A worker reduced to what its tool sees of it.
class Probe : public engine::Behaviour, public NodeGrinder {
public:
    engine::Ref<GrindCurrency> m_Node;
    engine::Ref<Tool> m_Tool;

    void GrindHit() override {}
    engine::Transform* GetGrinderTransform() override { return GetTransform(); }
    using NodeGrinder::DestroyTool;
    using NodeGrinder::TakeToolOut;

protected:
    // Returns null when no node is set, which is the state the fallback checks rely on.
    GrindCurrency* GrindNode() const override { return m_Node.Get(); }
    // With no animator the animation calls have nothing to drive and must simply return.
    engine::Animator* GrindAnimator() const override { return nullptr; }
};

class NodeGrinderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Tools = engine::GameObject::Create("ToolManager")->AddComponent<ToolManager>();
        m_Probe = engine::GameObject::Create("Worker")->AddComponent<Probe>();
        m_Probe->GetTransform()->SetPosition({1.0f, 0.0f, 2.0f});
        m_Hand = engine::GameObject::Create("Hand", m_Probe->GetTransform())->GetTransform();
        m_Hand->SetLocalPosition({0.5f, 1.0f, 0.0f});
    }

    GrindCurrency* Node(const std::string& _Resource) {
        auto* node = engine::GameObject::Create("Node")->AddComponent<GrindCurrency>();
        // Away from the worker at (1, 0, 2), so the node's position can't pass for the worker's.
        node->GetTransform()->SetPosition({5.0f, 0.0f, 5.0f});
        node->m_CurrencyData = engine::Resources::Load<CurrencyData>(_Resource);
        return node;
    }

    ToolManager* m_Tools = nullptr;
    Probe* m_Probe = nullptr;
    engine::Transform* m_Hand = nullptr;
};

TEST_F(NodeGrinderTest, TheToolComesOutForTheNodesResourceIntoTheHandOrTheWorkerAndGoesAway) {
    m_Probe->m_Node = Node("Currencies/Wood");
    struct Case {
        const char* name;
        engine::Transform* hand;
        engine::Transform* parent;
    };
    // The second case passes no hand, and the tool must then hang from the worker itself.
    for (const Case& c : {Case{"hand", m_Hand, m_Hand}, Case{"no hand", nullptr, m_Probe->GetTransform()}}) {
        SCOPED_TRACE(c.name);
        m_Probe->TakeToolOut(m_Probe->m_Tool, m_Tools, c.hand);
        Tool* tool = m_Probe->m_Tool.Get();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetTransform()->Parent(), c.parent);
        // Zero in local space puts the tool exactly at its parent, although the hand is offset by
        // (0.5, 1, 0) from the worker.
        EXPECT_EQ(tool->GetTransform()->LocalPosition(), engine::Vector3::Zero());

        // A second reference to the object, needed because DestroyTool empties m_Tool at once. It
        // shows that the object itself is gone after the next frame.
        engine::Ref<engine::GameObject> held(tool->GetGameObject());
        Probe::DestroyTool(m_Probe->m_Tool);
        EXPECT_FALSE(m_Probe->m_Tool);
        Rt().Step(0.02);
        EXPECT_FALSE(held);
    }
}

TEST_F(NodeGrinderTest, NoNodeNoToolsOrNoToolForTheResourceTakesNothingOut) {
    struct Case {
        const char* name;
        const char* resource;  // null: no node
        bool tools;
    };
    // Each case lacks one thing the lookup needs: the node, the tool manager, or a tool matching
    // the resource.
    for (const Case& c : {Case{"no node", nullptr, true}, Case{"no tools", "Currencies/Wood", false},
                          Case{"money has no tool", "Currencies/Money", true}}) {
        SCOPED_TRACE(c.name);
        m_Probe->m_Node = c.resource ? Node(c.resource) : nullptr;
        m_Probe->TakeToolOut(m_Probe->m_Tool, c.tools ? m_Tools : nullptr, m_Hand);
        EXPECT_FALSE(m_Probe->m_Tool);
        // The hand is checked as well as the reference, since a tool created but not stored would
        // remain as its child.
        EXPECT_EQ(m_Hand->ChildCount(), 0);
    }
}

TEST_F(NodeGrinderTest, TheToolWorksAtTheNodeAndOnItsResourceOrAtTheWorkerWithoutOne) {
    // No node has been assigned yet, so the position falls back to the worker's own and the
    // currency is null.
    EXPECT_EQ(m_Probe->GetGrindablePos(), m_Probe->GetTransform()->Position());
    EXPECT_EQ(m_Probe->GetGrindableCurrency(), nullptr);
    m_Probe->PlayAnimState("Chop", 0.5f);  // no animator: nothing happens
    m_Probe->CrossFadeAnimState("Chop", 0.1f, 0.0f);

    GrindCurrency* node = Node("Currencies/Wood");
    m_Probe->m_Node = node;
    EXPECT_EQ(m_Probe->GetGrindablePos(), node->GetGrindPosition());
    EXPECT_EQ(m_Probe->GetGrindableCurrency(), node->m_CurrencyData.Get());
}

}  // namespace
