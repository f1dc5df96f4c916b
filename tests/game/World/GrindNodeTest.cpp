/*
 * Drives grindable nodes through their life on a simulated clock: hits use up a stage, the
 * finished stage pays its reward and shows the next model, and the last one leaves the node
 * exhausted until it regrows. A node starts dead, so the tests revive its element before they hit
 * it. The second fixture adds a walkable area, a HUB and a manager that offers only nodes the HUB
 * can reach. Its tests announce the level as ready and then let more than half a second pass,
 * because the manager delays its reachability check by that long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "framework/Flow/FSMManager.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"

using engine::Vector3;

namespace {

// One stage of a node: {3, 2} means the third hit ends the stage and pays 2 items.
struct StageSpec {
    int32_t hits;
    int32_t reward;
};

class GrindNodeTest : public production::ProductionTest {
protected:
    // A node with the given stages plus the exhausted one, in its own revivable element.
    GrindCurrency* MakeNode(const std::string& _Name, Vector3 _At, std::vector<StageSpec> _Stages,
                            CurrencyData* _Data = nullptr, bool _WithBlocker = false) {
        // The batch stays open until the function returns, so the settings, stages and blocker are
        // all in place when it closes.
        engine::AwakeBatch batch;
        auto* go = engine::GameObject::Create(_Name);
        go->GetTransform()->SetPosition(_At);
        auto* revivable = go->AddComponent<Revivable>();
        auto* node = go->AddComponent<GrindCurrency>();
        node->m_Revivable = revivable;
        node->m_CurrencyData = _Data ? _Data : m_Wood;
        node->m_RespawnDelay = 10.0f;
        node->m_RespawnSafeRadius = 4.0f;
        // Jump and wait add up to 0.8 s before an item can be taken; the scatter test samples at
        // 0.6 s and 1.0 s, on either side of that limit.
        node->m_RewardJumpDuration = 0.5f;
        node->m_RewardWaitingDuration = 0.3f;
        // Equal ends leave no spread in the landing distance, so a test can expect exactly 2.
        node->m_RewardJumpRadiusRange = {2.0f, 2.0f};
        // Callers list only the stages that can be ground. The exhausted stage goes last with no
        // hits and no reward, so two given stages make three steps.
        _Stages.push_back({0, 0});
        for (size_t i = 0; i < _Stages.size(); ++i) {
            GrindCurrency::GrindStep step;
            auto* container = engine::GameObject::Create("Stage" + std::to_string(i), go->GetTransform());
            auto* model = engine::GameObject::Create("Model", container->GetTransform());
            // A fresh node shows its first stage only; Shown reads these same flags back later.
            container->SetActive(i == 0);
            step.m_Container = container;
            step.m_Model = model;
            step.m_HitCount = _Stages[i].hits;
            step.m_Reward = _Stages[i].reward;
            node->m_Steps.push_back(step);
        }
        if (_WithBlocker) {
            auto* blocker = engine::GameObject::Create("Blocker", go->GetTransform());
            node->m_Blocker = blocker->AddComponent<engine::NavMeshObstacle>();
        }
        return node;
    }
    static Revivable* RevivableOf(GrindCurrency* _Node) { return _Node->GetRevivable(); }

    // Hits until the call returns true or `_Max` hits were given; answers the hits given.
    static int32_t HitUntilStageEnds(GrindCurrency* _Node, int32_t _GrindCount = 0, int32_t _Max = 20) {
        // Counting from 1 makes the index equal to the number of hits given, including the one
        // that ended the stage.
        for (int32_t i = 1; i <= _Max; ++i)
            if (_Node->GrindHit(Vector3::Zero(), _GrindCount, 0, true)) return i;
        // No hit ended a stage within the limit, as on a dead or exhausted node. The caller's
        // comparison then fails instead of the loop running forever.
        return -1;
    }
    // Answers one flag per step in stage order, the exhausted stage included, so two given stages
    // yield three flags.
    static std::vector<bool> Shown(GrindCurrency* _Node) {
        std::vector<bool> shown;
        for (const auto& step : _Node->m_Steps) shown.push_back(step.m_Container->ActiveSelf());
        return shown;
    }
};

TEST_F(GrindNodeTest, StagesTakeTheirHitsPayTheirRewardsAndTheLastOneExhaustsTheNode) {
    GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{3, 2}, {2, 4}}, nullptr, true);
    EXPECT_FALSE(node->CanBeGrinded());  // dead until its element revives
    RevivableOf(node)->Revive(true);
    ASSERT_TRUE(node->CanBeGrinded());

    // Of the three hits this stage needs, the first two return false and pay nothing. The third
    // pays 2, and the two hits of the next stage add 4, which makes 6 in all. The blocker stays on
    // between stages and goes off only at exhaustion.
    EXPECT_FALSE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    EXPECT_FALSE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    EXPECT_EQ(CountItems(m_Wood), 0);
    EXPECT_TRUE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    EXPECT_EQ(CountItems(m_Wood), 2);
    EXPECT_EQ(Shown(node), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(node->m_Blocker->Enabled());

    EXPECT_FALSE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    EXPECT_TRUE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    EXPECT_EQ(CountItems(m_Wood), 6);
    EXPECT_EQ(Shown(node), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(node->CanBeGrinded());
    EXPECT_FALSE(node->m_Blocker->Enabled());
    EXPECT_FALSE(node->GrindHit(Vector3::Zero(), 0, 0, true));  // an exhausted node counts nothing
}

TEST_F(GrindNodeTest, ScatteredItemsJumpOutEvenlyAndCanBeTakenOnlyAfterLanding) {
    // A fixed seed makes the random part of the scatter repeat from run to run.
    engine::Random::InitState(11);
    GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{1, 4}});
    RevivableOf(node)->Revive(true);
    std::vector<Currency*> items;
    // Subscribed before the hit, because the items are announced while GrindHit runs. The
    // subscription is kept in a local so that it lasts as long as the list it fills.
    engine::Subscription spawned = node->onRewardSpawned.Subscribe([&items](Currency* _Item) { items.push_back(_Item); });
    ASSERT_TRUE(node->GrindHit(Vector3::Zero(), 0, 0, true));
    ASSERT_EQ(items.size(), 4u);
    for (Currency* item : items) {
        EXPECT_TRUE(item->m_HasTimeout);
        EXPECT_FALSE(item->m_Trigger->Enabled()) << "not collectable while it jumps";
    }
    // At 0.6 s the 0.5 s jump is over but the 0.3 s wait is not, so the items lie at their landing
    // places and still cannot be taken.
    Frames(0.6);
    std::vector<float> angles;
    for (Currency* item : items) {
        Vector3 p = item->GetTransform()->Position();
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 2.0f, 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
        angles.push_back(std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg);
        EXPECT_FALSE(item->m_Trigger->Enabled());
    }
    for (size_t i = 1; i < angles.size(); ++i) {
        // Adding 720 keeps the difference positive before the remainder is taken: from 170 to -100
        // degrees gives -270 + 720 = 450, which leaves 90. Four items share the full circle, hence
        // 90 degrees between neighbours.
        float step = std::fmod(angles[i] - angles[i - 1] + 720.0f, 360.0f);
        EXPECT_NEAR(step, 90.0f, 0.05f);
    }
    // Now 1.0 s after the hit, past the 0.8 s of jump and wait.
    Frames(0.4);
    for (Currency* item : items) EXPECT_TRUE(item->m_Trigger->Enabled());
}

TEST_F(GrindNodeTest, TheRewardIsAtLeastTheGrindersMinimumAndAWorkerScattersNothing) {
    struct Case {
        int32_t reward;
        int32_t minimum;
        bool spawn;
        int32_t expected;
    };
    // The larger of reward and minimum is paid: 5 for (2, 5) and 8 for (8, 5). The last case turns
    // spawning off, so its reward of 2 puts nothing in the world although the stage still ends.
    for (const Case& c : {Case{2, 5, true, 5}, Case{8, 5, true, 8}, Case{2, 0, false, 0}}) {
        GrindCurrency* node = MakeNode("Rock", {0, 0, 0}, {{1, c.reward}}, m_Stone);
        RevivableOf(node)->Revive(true);
        // Counting the difference keeps items left over from an earlier case out of the result.
        int32_t before = CountItems(m_Stone);
        EXPECT_TRUE(node->GrindHit(Vector3::Zero(), 0, c.minimum, c.spawn));
        EXPECT_EQ(CountItems(m_Stone) - before, c.expected) << c.reward << " " << c.minimum;
        engine::Object::Destroy(node->GetGameObject());
    }
}

TEST_F(GrindNodeTest, TheGrindCountSpreadsItsBonusOverTheStagesFromTheEnd) {
    // Stages needing 4 and 4 plus the exhausted one.
    struct Case {
        int32_t grindCount;
        int32_t first;
        int32_t second;
    };
    // The count is dealt out one hit at a time from the last stage backwards, and the exhausted
    // stage takes its share too. With 5, all three stages lose one hit and the last two lose
    // another, so 4 and 4 become 3 and 2. With 1, only the exhausted stage is served and nothing
    // changes. With 30 each share is 10, but a stage keeps at least one hit.
    for (const Case& c : {Case{0, 4, 4}, Case{1, 4, 4}, Case{2, 4, 3}, Case{3, 3, 3}, Case{4, 3, 3}, Case{5, 3, 2},
                          Case{6, 2, 2}, Case{30, 1, 1}}) {
        GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{4, 1}, {4, 1}});
        RevivableOf(node)->Revive(true);
        // ComputeHitCount answers for the current stage, so it is asked again once the first stage
        // has ended. Each answer is compared with the hits the node really takes.
        EXPECT_EQ(node->ComputeHitCount(c.grindCount), c.first) << c.grindCount;
        EXPECT_EQ(HitUntilStageEnds(node, c.grindCount), c.first) << c.grindCount;
        EXPECT_EQ(node->ComputeHitCount(c.grindCount), c.second) << c.grindCount;
        EXPECT_EQ(HitUntilStageEnds(node, c.grindCount), c.second) << c.grindCount;
        engine::Object::Destroy(node->GetGameObject());
    }
}

TEST_F(GrindNodeTest, AHitNodeRegrowsAfterTheDelayOnceTheAstronautIsAway) {
    GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{3, 1}, {2, 1}}, nullptr, true);
    auto* astronaut = engine::GameObject::Create("Astronaut");
    // 3 units away, inside the safe radius of 4 that MakeNode sets.
    astronaut->GetTransform()->SetPosition({3.0f, 0.0f, 0.0f});
    node->m_PlayerTr = astronaut->GetTransform();
    RevivableOf(node)->Revive(true);
    // Three hits finish the first stage and the fourth counts as one of the two that the second
    // stage needs.
    for (int32_t i = 0; i < 4; ++i) node->GrindHit(Vector3::Zero(), 0, 0, true);
    ASSERT_EQ(node->m_StepIndex, 1);
    ASSERT_EQ(node->m_HitCount, 1);
    Frames(5.0);
    node->GrindHit(Vector3::Zero(), 0, 0, true);  // exhausts it and restarts the countdown
    ASSERT_FALSE(node->CanBeGrinded());
    // This is 14.5 s after the fourth hit but only 9.5 s after the last one. The node is still
    // exhausted, which shows that the 10 s delay runs from the latest hit.
    Frames(9.5);
    EXPECT_FALSE(node->CanBeGrinded());
    // The delay is over after 11.5 s, so only the astronaut's distance holds the node back now.
    Frames(2.0);
    EXPECT_FALSE(node->CanBeGrinded()) << "the astronaut stands within the safe radius";
    astronaut->GetTransform()->SetPosition({0.0f, 5.0f, 4.5f});  // height does not count
    // One short step is enough: the delay does not start again when the astronaut leaves, and 4.5
    // units lies beyond the radius of 4.
    Rt().Step(0.02);
    EXPECT_TRUE(node->CanBeGrinded());
    EXPECT_EQ(node->m_StepIndex, 0);
    EXPECT_EQ(node->m_HitCount, 0);
    EXPECT_EQ(Shown(node), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(node->m_Blocker->Enabled());
}

TEST_F(GrindNodeTest, TheRespawnDelayFollowsThePermanentBonus) {
    BonusManager* manager = engine::GameObject::Create("BonusManager")->AddComponent<BonusManager>();
    GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{3, 1}});
    RevivableOf(node)->Revive(true);
    EXPECT_FLOAT_EQ(node->m_RuntimeRespawnDelay, 10.0f);
    // Saving the multiplier alone changes nothing. The node recomputes its delay when the bonus
    // with the matching key is announced, 10 * 0.5 = 5, and ignores the other key.
    m_Save->SetResourceRespawnTimeMultiplier(0.5f);
    PermaBonusData_ChestValue other;
    other.m_BonusKey = "PermaBonus_EnemyLife";
    manager->onPermaBonusActivated.Invoke(&other);
    EXPECT_FLOAT_EQ(node->m_RuntimeRespawnDelay, 10.0f);
    PermaBonusData_ChestValue bonus;
    bonus.m_BonusKey = "PermaBonus_ResourceRespawnTime";
    manager->onPermaBonusActivated.Invoke(&bonus);
    EXPECT_FLOAT_EQ(node->m_RuntimeRespawnDelay, 5.0f);
}

TEST_F(GrindNodeTest, APassiveHitOnlyShows) {
    GrindCurrency* node = MakeNode("Tree", {0, 0, 0}, {{3, 1}});
    RevivableOf(node)->Revive(true);
    // Unlike GrindHit, this neither advances the stage's count nor starts the respawn countdown.
    node->GrindHitPassive(Vector3::Zero());
    EXPECT_EQ(node->m_HitCount, 0);
    EXPECT_FALSE(node->IsRespawning());
}

// A walkable area in three parts: the HUB's ground, a bridge deck and the far ground.
class Reachability : public GrindNodeTest {
protected:
    // The corners follow the outline in order, at height 0, so that they form a plain rectangle.
    static std::vector<Vector3> Rect(float x0, float z0, float x1, float z1) {
        return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    }
    void SetUp() override {
        // The base set-up goes first because the currencies used further down come from it.
        GrindNodeTest::SetUp();
        m_Area = std::make_unique<engine::NavMeshData>();
        m_Area->AddPolygon(Rect(0, 0, 10, 10));
        // The deck shares the edges x = 10 and x = 14 with the two grounds and is the only link
        // between them.
        m_Area->AddPolygon(Rect(10, 4, 14, 6));  // the bridge
        m_Area->AddPolygon(Rect(14, 0, 24, 10));
        // The mesh is given a plain pointer; the fixture keeps ownership through m_Area.
        engine::NavMesh::AddNavMeshData(m_Area.get());
        m_Bridge = engine::GameObject::Create("BridgeBlocker");
        m_Bridge->GetTransform()->SetPosition({12.0f, 0.5f, 5.0f});
        // Centred on the deck, this spans x from 9.9 to 14.1 and z from 3.75 to 6.25, slightly
        // more than the deck itself, so no strip is left to walk along.
        m_Bridge->AddComponent<engine::NavMeshObstacle>()->SetSize({4.2f, 1.0f, 2.5f});
        MakeLevel({m_Wood, m_Stone});
        engine::AwakeBatch batch;
        auto* hubGo = engine::GameObject::Create("HUB");
        hubGo->GetTransform()->SetPosition({5.0f, 0.0f, 5.0f});
        hubGo->AddComponent<HUB>();
        m_Manager = engine::GameObject::Create("GrindableManager")->AddComponent<GrindableManager>();
    }
    // Announces the change from loading to play directly, without running the phases themselves.
    // The tests call it before they wait for a check.
    static void LevelReady() { FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME); }

    std::unique_ptr<engine::NavMeshData> m_Area;
    engine::GameObject* m_Bridge = nullptr;
    GrindableManager* m_Manager = nullptr;
};

TEST_F(Reachability, NodesBeyondABlockedBridgeAreOfferedOnceItOpens) {
    GrindCurrency* near = MakeNode("NearTree", {8, 0, 8}, {{2, 1}});
    GrindCurrency* far = MakeNode("FarTree", {20, 0, 5}, {{2, 1}});
    RevivableOf(near)->Revive(true);
    RevivableOf(far)->Revive(true);
    LevelReady();
    Frames(0.6);
    // The search starts at the far tree's own position and still answers the near one, since
    // reachability is applied before distance.
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {20, 0, 5}), near);
    EXPECT_TRUE(m_Manager->IsGrindableAvailable(m_Wood));
    EXPECT_FALSE(m_Manager->IsGrindableAvailable(m_Stone));

    // The bridge is repaired: its obstacle goes and the repair asks for a check.
    engine::Event<> onRepaired;
    auto* bridge = engine::GameObject::Create("Bridge")->AddComponent<Revivable>();
    m_Manager->RegisterRevivableRepairable(bridge, onRepaired);
    m_Bridge->GetComponent<engine::NavMeshObstacle>()->SetEnabled(false);
    // The obstacle has to be off before this call leads to a check, or the far ground would still
    // count as cut off.
    onRepaired.Invoke();
    Frames(0.6);
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {20, 0, 5}), far);
    // Found once, it stays reachable; an exhausted node is not offered.
    m_Bridge->GetComponent<engine::NavMeshObstacle>()->SetEnabled(true);
    while (far->CanBeGrinded()) far->GrindHit(Vector3::Zero(), 0, 0, false);
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {20, 0, 5}), near);
}

TEST_F(Reachability, OnlyElementsRevivedForGoodAndJoinedByACompletePathCount) {
    GrindCurrency* temporary = MakeNode("TempTree", {2, 0, 2}, {{2, 1}});
    GrindCurrency* island = MakeNode("IslandRock", {40, 0, 5}, {{2, 1}}, m_Stone);  // no walkable area near it
    GrindCurrency* blocked = MakeNode("FarRock", {20, 0, 5}, {{2, 1}}, m_Stone);  // a partial path only
    RevivableOf(temporary)->ReviveTemporary(true, true);
    RevivableOf(island)->Revive(true);
    RevivableOf(blocked)->Revive(true);
    LevelReady();
    Frames(0.6);
    EXPECT_TRUE(temporary->CanBeGrinded());  // the astronaut may grind it
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {2, 0, 2}), nullptr);
    EXPECT_FALSE(m_Manager->IsGrindableAvailable(m_Stone));
    // The island lies 16 units beyond the mesh's last edge at x = 24, so no path can end there.
    EXPECT_FALSE(m_Manager->HasPathTo({5, 0, 5}, {40, 0, 5}));
    EXPECT_FALSE(m_Manager->HasPathTo({5, 0, 5}, {20, 0, 5}));
    // Reviving for good asks for a check by itself; nothing else requests one before the node is
    // offered.
    RevivableOf(temporary)->Revive(true);
    Frames(0.6);
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {2, 0, 2}), temporary);
}

TEST_F(Reachability, RequestsCloseTogetherMakeOneCheckHalfASecondAfterTheLast) {
    GrindCurrency* a = MakeNode("TreeA", {2, 0, 2}, {{2, 1}});
    GrindCurrency* b = MakeNode("TreeB", {3, 0, 3}, {{2, 1}});
    GrindCurrency* c = MakeNode("TreeC", {4, 0, 4}, {{2, 1}});
    LevelReady();
    Frames(0.6);
    // Taken after the level's own check has run, so that only the three revivals below are
    // measured.
    const int32_t before = m_Manager->m_CheckCount;
    RevivableOf(a)->Revive(true);
    Frames(0.1);
    RevivableOf(b)->Revive(true);
    Frames(0.1);
    RevivableOf(c)->Revive(true);
    // The first request is now 0.65 s old but the last only 0.45 s. No check has run, so every new
    // request starts the half second again; the next 0.1 s brings the single check.
    Frames(0.45);
    EXPECT_EQ(m_Manager->m_CheckCount, before);
    Frames(0.1);
    EXPECT_EQ(m_Manager->m_CheckCount, before + 1);
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {4, 0, 4}), c);
    // A long wait shows that the earlier requests left no check behind.
    Frames(2.0);
    EXPECT_EQ(m_Manager->m_CheckCount, before + 1);
}

TEST_F(Reachability, APlanetWithoutAHubOffersNoNodes) {
    engine::Object::Destroy(HUB::Instance()->GetGameObject());
    // The step lets the removal of the HUB take effect before the level is announced.
    Rt().Step(0.02);
    GrindCurrency* node = MakeNode("Tree", {2, 0, 2}, {{2, 1}});
    RevivableOf(node)->Revive(true);
    LevelReady();
    // Well past the half-second delay, so the empty answer does not come from a check that is
    // still pending.
    Frames(1.0);
    EXPECT_FALSE(m_Manager->m_IsActive);
    EXPECT_EQ(m_Manager->FindNearestCurrency(m_Wood, {2, 0, 2}), nullptr);
}

}  // namespace
