/*
 * Drives the smaller revivable world elements: an exploitable site, a barricade, three kinds of
 * bridge and a path follower. Cases build their objects under m_Root, most of them inside an awake
 * batch so that the fields are filled in before the components wake. They then call Init or
 * Revive, pay with Give and let time pass with Frames or Seconds before reading the outcome.
 * Progress travels through the save: after Restart a case builds the same objects under the same
 * names and expects Init to bring their state back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_FollowPath.h"
#include "gameplay/world/Revivable_Prop.h"
#include "gameplay/world/Transformation.h"
#include "ui/World/DisplayNeedCompletion.h"

using Need = NeedCurrency::Need;

namespace {

// Stands in for a real transformation and writes down its object's name and whether the play was
// immediate. The log is static, so the plays of several objects land in one list in the order they
// happened.
class NotedTransfo : public Transformation {
public:
    static inline std::vector<std::string> s_Log;
    void Play(bool _Immediate) override {
        s_Log.push_back(GetGameObject()->Name() + (_Immediate ? "(now)" : "(anim)"));
    }
};

class SmallRevivablesTest : public worldtest::WorldElementTest {
protected:
    void SetUp() override {
        WorldElementTest::SetUp();
        // The static log outlives a test, so entries left by an earlier case would otherwise show
        // up in this one.
        NotedTransfo::s_Log.clear();
    }
    Revivable_Exploitable* MakeSite() {
        // Waking is held back until the batch goes out of scope at the return, by which time
        // m_NeedCurrency is set.
        engine::AwakeBatch batch;
        // The name is part of the saved state's identity. A case reads it back as "Exploitable"
        // and "Site", and a site built after a restart finds its state by it.
        engine::GameObject* go = engine::GameObject::Create("Site", m_Root->GetTransform());
        auto* site = go->AddComponent<Revivable_Exploitable>();
        site->m_NeedCurrency = MakeNeed("SiteNeed", go, {Need(m_Wood.get(), 10)});
        return site;
    }
    // A barricade needing 20 wood with three rocks that crumble while it is paid and two that
    // go once it is repaired, each rock at x = its number, 1 unit up, scale 2.
    Revivable_Barrage* MakeBarrage() {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Barrage", m_Root->GetTransform());
        auto* blocker = go->AddComponent<engine::NavMeshObstacle>();
        auto* barrage = go->AddComponent<Revivable_Barrage>();
        barrage->m_Blocker = blocker;
        barrage->m_NeedCurrency = MakeNeed("BarrageNeed", go, {Need(m_Wood.get(), 20)});
        barrage->m_DisplayNeedCompletionZonePrefab = Template("World/TestGauge");
        barrage->m_DisplayNeedPosition = {0.0f, 4.0f, -1.0f};
        barrage->m_DisplayNeedOrientation = {0.0f, 90.0f, 0.0f};
        // With straight curves a rock's move is over after half a second, so waits of 0.6 seconds
        // in the cases are enough to see its end.
        barrage->m_MoveDuration = 0.5f;
        barrage->m_MoveCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        barrage->m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        barrage->m_DelayBetweenLastRocksToRemove = 1.0f;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* rock = engine::GameObject::Create("Rock" + std::to_string(i), go->GetTransform());
            // The height of 1 is the resting height that Moved compares against. Change one and
            // the other has to follow.
            rock->GetTransform()->SetLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
            rock->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
            (i < 3 ? barrage->m_ToRemoveWhileSending : barrage->m_LastRockToRemove).emplace_back(rock);
        }
        return barrage;
    }
    // Which rocks have gone or are going: risen from their place.
    static std::string Moved(const Revivable_Barrage* _Barrage) {
        std::string out;
        for (const auto* list : {&_Barrage->m_ToRemoveWhileSending, &_Barrage->m_LastRockToRemove})
            for (const auto& rock : *list) out += rock->GetTransform()->Position().y > 1.0f ? 'x' : '.';
        return out;
    }
    // Sets nothing but the blocker, so the building time seen by the cases is the component's
    // default.
    Revivable_NewBridge* MakeNewBridge() {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("NewBridge", m_Root->GetTransform());
        auto* blocker = go->AddComponent<engine::NavMeshObstacle>();
        auto* bridge = go->AddComponent<Revivable_NewBridge>();
        bridge->m_Blocker = blocker;
        return bridge;
    }
};

TEST_F(SmallRevivablesTest, AnExploitableSiteTakesItsCountsAtRevivalAndItsPaymentIsSaved) {
    Remote();
    Revivable_Exploitable* site = MakeSite();
    site->Init(false);
    EXPECT_FALSE(site->m_NeedCurrency->IsEnabled());  // payable only once revived
    site->Revive(true);
    ASSERT_TRUE(site->m_NeedCurrency->IsEnabled());
    EXPECT_EQ(site->m_NeedCurrency->m_Needs[0].GetTotalCount(), 10);
    // Give returns the amount taken, so this also checks that the site accepts its whole need of
    // 10.
    EXPECT_EQ(Give(site->m_NeedCurrency.Get(), m_Wood.get(), 10), 10);
    Frames(30);
    EXPECT_TRUE(site->IsExploited());
    EXPECT_FALSE(site->m_NeedCurrency->IsEnabled());
    EXPECT_EQ(SavedState("Exploitable", "Site"), 1);

    // The site is rebuilt after the restart, and the pointer is taken afresh from MakeSite. This
    // half makes no Revive call and no payment, so the exploited state can come from the save
    // alone.
    Restart();
    site = MakeSite();
    site->Init(false);
    EXPECT_TRUE(site->IsExploited());
    EXPECT_FALSE(site->m_NeedCurrency->IsEnabled());
}

TEST_F(SmallRevivablesTest, ABarricadesRocksCrumbleAsItIsPaidThenTheLastOnesGoOneByOne) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage();
    // Three crumbling rocks cut the need into 1 / (3 + 1) shares. The fourth share, from 15 to 20
    // wood, therefore moves none of them and ends in the repair.
    EXPECT_FLOAT_EQ(barrage->PercentPerStone(), 0.25f);
    // Init(true) makes the need payable without a separate Revive, unlike the Init(false) used for
    // the exploitable site.
    barrage->Init(true);
    Frames(2);
    NeedCurrency* need = barrage->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    // The gauge sits where the designer put it.
    DisplayNeedCompletion* gauge = barrage->GetDisplayNeedCompletion();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetTransform()->LocalPosition(), engine::Vector3(0.0f, 4.0f, -1.0f));
    EXPECT_NEAR(gauge->GetTransform()->LocalRotation().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(Moved(barrage), ".....");

    // Rock k goes at k/4 of the need: 5, 10 and 15 of 20 wood; short of a step nothing moves.
    struct Step {
        int give;
        std::string moved;
    };
    // The running totals are 4, 5, 10, 14 and 15 wood, or 0.2, 0.25, 0.5, 0.7 and 0.75 of the
    // need. The payments of 4 stop just short of a step and the payments of 1 land exactly on it,
    // so reaching a threshold is enough to start a rock.
    for (const Step& step : {Step{4, "....."}, Step{1, "x...."}, Step{5, "xx..."}, Step{4, "xx..."}, Step{1, "xxx.."}}) {
        Give(need, m_Wood.get(), step.give);
        Frames(3);
        EXPECT_EQ(Moved(barrage), step.moved) << need->GetProgression();
    }
    // A removed rock rises 3 units and shrinks to nothing over its move, and stays active.
    Seconds(0.6);
    engine::Transform* first = barrage->m_ToRemoveWhileSending[0]->GetTransform();
    EXPECT_NEAR(first->Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(first->Position().x, 0.0f, 1e-4f);
    EXPECT_EQ(first->LocalScale(), engine::Vector3::Zero());
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(barrage->m_Blocker->Enabled());
    EXPECT_FALSE(barrage->IsRepaired());

    // Paid in full: the way opens at once, the last rocks go a second apart, and after the
    // last wait the crumbled rocks are put away.
    Give(need, m_Wood.get(), 5);
    // Read before a frame has been stepped: the repaired state changes with the payment itself,
    // while the blocker is looked at after two more frames.
    EXPECT_TRUE(barrage->IsRepaired());
    Frames(2);
    EXPECT_FALSE(barrage->m_Blocker->Enabled());
    // The fourth rock starts right away, the fifth about one second later and the clearing about
    // two seconds later. The checks fall near 0, 0.5, 1.1 and 2.1 seconds, clear of those moments
    // on either side.
    EXPECT_EQ(Moved(barrage), "xxxx.");
    Seconds(0.5);
    EXPECT_EQ(Moved(barrage), "xxxx.");
    Seconds(0.6);
    EXPECT_EQ(Moved(barrage), "xxxxx");
    EXPECT_TRUE(barrage->m_ToRemoveWhileSending[0]->ActiveSelf());
    Seconds(1.0);
    for (const auto& rock : barrage->m_ToRemoveWhileSending) EXPECT_FALSE(rock->ActiveSelf());
    EXPECT_EQ(barrage->m_LastRockToRemove[1]->GetTransform()->LocalScale(), engine::Vector3::Zero());
}

TEST_F(SmallRevivablesTest, AfterARestartTheRocksAlreadyPaidForGoAgainOneAFrame) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage();
    barrage->Init(true);
    Frames(1);
    // 17 of 20 wood is 0.85 of the need, past the third step at 0.75 but short of the repair.
    Give(barrage->m_NeedCurrency.Get(), m_Wood.get(), 17);
    Frames(30);
    EXPECT_EQ(Moved(barrage), "xxx..");

    Restart();
    barrage = MakeBarrage();
    barrage->Init(true);
    ASSERT_FLOAT_EQ(barrage->m_NeedCurrency->GetProgression(), 0.85f);
    // The counter is sampled after single frames to show that the paid rocks are caught up one at
    // a time rather than together. It reads 2 after the first frame, climbs to 4, one past the
    // third rock, and rests there.
    std::vector<int32_t> counters;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        counters.push_back(barrage->CurrentStone());
    }
    EXPECT_EQ(counters, (std::vector<int32_t>{2, 3, 4, 4}));
    Seconds(1.0);
    // The catching up stops at the rocks paid for. The two last ones belong to the repair, which
    // has not happened, so the way stays blocked.
    EXPECT_EQ(Moved(barrage), "xxx..");
    EXPECT_TRUE(barrage->m_Blocker->Enabled());
}

TEST_F(SmallRevivablesTest, ARepairedBarricadeLoadsOpenWithEveryRockPutAway) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage();
    barrage->Init(true);
    // The case steps no frame between this payment and the restart, so the repair must not depend
    // on the rocks finishing their moves.
    Give(barrage->m_NeedCurrency.Get(), m_Wood.get(), 20);
    ASSERT_TRUE(barrage->IsRepaired());

    Restart();
    barrage = MakeBarrage();
    // Init(false) is enough here, since a saved repair opens the way whatever the flag says.
    barrage->Init(false);
    Frames(3);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->m_Blocker->Enabled());
    for (const auto* list : {&barrage->m_ToRemoveWhileSending, &barrage->m_LastRockToRemove})
        for (const auto& rock : *list) EXPECT_FALSE(rock->ActiveSelf());
    EXPECT_EQ(Moved(barrage), ".....");  // put away where they stood, not crumbled again
}

TEST_F(SmallRevivablesTest, ABridgeBuildsUpWithItsPaymentAndOpensOnceRepaired) {
    Remote();
    Revivable_Bridge* bridge = nullptr;
    {
        // The inner scope ends the batch before the first checks, so what the bridge does on
        // waking is visible without Init.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Bridge", m_Root->GetTransform());
        engine::GameObject* repaired = engine::GameObject::Create("Planks", go->GetTransform());
        repaired->AddComponent<NotedTransfo>();
        engine::GameObject* left = engine::GameObject::Create("LeftPart", go->GetTransform());
        bridge = go->AddComponent<Revivable_Bridge>();
        bridge->m_Blocker = go->AddComponent<engine::NavMeshObstacle>();
        bridge->m_Animator = go->AddComponent<engine::Animator>();
        bridge->m_LeftPart = left;
        bridge->m_RepairTransfosContainer = repaired;
        bridge->m_NeedCurrency = MakeNeed("BridgeNeed", go, {Need(m_Wood.get(), 20)});
    }
    // On waking the bridge shrinks its left part to nothing and halts its animator. From then on
    // the pose is set from the share paid, not by passing time.
    EXPECT_EQ(bridge->m_LeftPart->GetTransform()->LocalScale(), engine::Vector3::Zero());
    EXPECT_EQ(bridge->m_Animator->Speed(), 0.0f);
    bridge->Init(true);
    Frames(1);
    // Asks the animator again at each use, because a state read once would not follow later
    // payments.
    const auto shown = [bridge] { return bridge->m_Animator->GetCurrentAnimatorStateInfo(0); };
    EXPECT_EQ(shown().name, "Construct");
    EXPECT_FLOAT_EQ(shown().normalizedTime, 0.0f);
    Give(bridge->m_NeedCurrency.Get(), m_Wood.get(), 10);
    Frames(30);
    // 10 of 20 wood puts the animation at 0.5, and thirty frames of waiting do not carry it
    // further.
    EXPECT_FLOAT_EQ(shown().normalizedTime, 0.5f);  // frozen at the share paid
    EXPECT_TRUE(bridge->m_Blocker->Enabled());

    Give(bridge->m_NeedCurrency.Get(), m_Wood.get(), 10);
    Frames(30);
    EXPECT_TRUE(bridge->IsRepaired());
    EXPECT_FALSE(bridge->m_Blocker->Enabled());
    EXPECT_FLOAT_EQ(shown().normalizedTime, 1.0f);
    // The repair look plays once, animated, not cut short by a second immediate play.
    EXPECT_EQ(NotedTransfo::s_Log, (std::vector<std::string>{"Planks(anim)"}));
}

TEST_F(SmallRevivablesTest, ASelfBuildingBridgeBuildsAtOnceOrOverHalfASecondWhenRevived) {
    Revivable_NewBridge* now = MakeNewBridge();
    now->Revive(true);
    EXPECT_TRUE(now->IsBuilt());
    EXPECT_FALSE(now->m_Blocker->Enabled());

    Revivable_NewBridge* later = MakeNewBridge();
    later->Revive(false);
    // Being built and being passable are two things: IsBuilt turns true with the call, while the
    // blocker stays until the building time is over.
    EXPECT_TRUE(later->IsBuilt());
    EXPECT_TRUE(later->m_Blocker->Enabled());  // still building
    Seconds(0.6);
    EXPECT_FALSE(later->m_Blocker->Enabled());
}

TEST_F(SmallRevivablesTest, AFishingBridgeShowsItsDeadLookFromItsCreation) {
    {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("FishingBridge", m_Root->GetTransform());
        engine::GameObject* dead = engine::GameObject::Create("Planks", go->GetTransform());
        dead->AddComponent<NotedTransfo>();
        go->AddComponent<Revivable_FishingBridge>()->m_DeadTransfosContainer = dead;
    }
    // Neither Init nor Revive has been called, so the immediate play comes from the component
    // waking at the end of the batch.
    EXPECT_EQ(NotedTransfo::s_Log, (std::vector<std::string>{"Planks(now)"}));
}

TEST_F(SmallRevivablesTest, APathFollowerTravelsItsPathOnceRevivedAndGoesRoundAgain) {
    engine::GameObject* pathGo = engine::GameObject::Create("Path", m_Root->GetTransform());
    auto* path = pathGo->AddComponent<PointPath>();
    // Four corners of a square with sides of 4. The length of 16 counts the closing side from the
    // last point back to the first, which is what lets the boat go round.
    path->m_Points = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 4.0f}};
    EXPECT_FLOAT_EQ(path->Length(), 16.0f);
    engine::GameObject* go = engine::GameObject::Create("Boat", m_Root->GetTransform());
    engine::GameObject* model = engine::GameObject::Create("Model", go->GetTransform());
    auto* boat = go->AddComponent<Revivable_FollowPath>();
    boat->m_Path = path;
    boat->m_Speed = 2.0f;
    boat->m_Height = 1.0f;
    boat->m_ModelTr = model->GetTransform();
    Frames(10, 0.1);
    // Before the revival the model is not even lifted to m_Height, so it still sits at the origin.
    EXPECT_EQ(model->GetTransform()->Position(), engine::Vector3());  // waits for its revival
    boat->Revive(true);
    struct Case {
        int frames;
        engine::Vector3 at;
    };
    // At 2 units a second, the revival's own frame included: 2 units along the first
    // side, 10 on the third, 18 round again.
    int done = 0;
    // Frame counts are totals since the revival, and the revival's own frame adds one. So 9 frames
    // give 10 moves of 0.2, or 2 units; 49 give 10 units, which is 4 + 4 + 2 and puts x at 4 - 2 =
    // 2 on the third side; 89 give 18 units, one lap of 16 and 2 more. The height of 1 is m_Height
    // above the path.
    for (const Case& c : {Case{9, {2.0f, 1.0f, 0.0f}}, Case{49, {2.0f, 1.0f, 4.0f}}, Case{89, {2.0f, 1.0f, 0.0f}}}) {
        // Steps just the frames still missing to reach the total of this row: 9, then 40, then 40.
        Frames(c.frames - done, 0.1);
        done = c.frames;
        const engine::Vector3 at = model->GetTransform()->Position();
        EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.frames;
        EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.frames;
        EXPECT_NEAR(at.z, c.at.z, 1e-3f) << c.frames;
    }
}

}  // namespace
