#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_FollowPath.h"
#include "gameplay/world/Revivable_Prop.h"
#include "gameplay/world/Transformation.h"

using Need = NeedCurrency::Need;

namespace {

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
        NotedTransfo::s_Log.clear();
    }
    Revivable_Exploitable* MakeSite() {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Site", m_Root->GetTransform());
        auto* site = go->AddComponent<Revivable_Exploitable>();
        site->m_NeedCurrency = MakeNeed("SiteNeed", go, {Need(m_Wood.get(), 10)});
        return site;
    }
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
    EXPECT_EQ(Give(site->m_NeedCurrency.Get(), m_Wood.get(), 10), 10);
    Frames(30);
    EXPECT_TRUE(site->IsExploited());
    EXPECT_FALSE(site->m_NeedCurrency->IsEnabled());
    EXPECT_EQ(SavedState("Exploitable", "Site"), 1);

    Restart();
    site = MakeSite();
    site->Init(false);
    EXPECT_TRUE(site->IsExploited());
    EXPECT_FALSE(site->m_NeedCurrency->IsEnabled());
}

TEST_F(SmallRevivablesTest, ASelfBuildingBridgeBuildsAtOnceOrOverHalfASecondWhenRevived) {
    Revivable_NewBridge* now = MakeNewBridge();
    now->Revive(true);
    EXPECT_TRUE(now->IsBuilt());
    EXPECT_FALSE(now->m_Blocker->Enabled());

    Revivable_NewBridge* later = MakeNewBridge();
    later->Revive(false);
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
    EXPECT_EQ(NotedTransfo::s_Log, (std::vector<std::string>{"Planks(now)"}));
}

TEST_F(SmallRevivablesTest, APathFollowerTravelsItsPathOnceRevivedAndGoesRoundAgain) {
    engine::GameObject* pathGo = engine::GameObject::Create("Path", m_Root->GetTransform());
    auto* path = pathGo->AddComponent<PointPath>();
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
    EXPECT_EQ(model->GetTransform()->Position(), engine::Vector3());  // waits for its revival
    boat->Revive(true);
    struct Case {
        int frames;
        engine::Vector3 at;
    };
    // At 2 units a second, the revival's own frame included: 2 units along the first
    // side, 10 on the third, 18 round again.
    int done = 0;
    for (const Case& c : {Case{9, {2.0f, 1.0f, 0.0f}}, Case{49, {2.0f, 1.0f, 4.0f}}, Case{89, {2.0f, 1.0f, 0.0f}}}) {
        Frames(c.frames - done, 0.1);
        done = c.frames;
        const engine::Vector3 at = model->GetTransform()->Position();
        EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.frames;
        EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.frames;
        EXPECT_NEAR(at.z, c.at.z, 1e-3f) << c.frames;
    }
}

}  // namespace
