#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Revivable_Exploitable.h"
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

}  // namespace
