#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/UI/Button.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/World/BubbleSpotTimer.h"
#include "ui/World/RepairableTimer.h"

namespace {

// Planet 1 of the game's own content, played by the astronaut: it stands at need spots and
// pays from its bag in the stack's ticks.
class PlanetOneBubblesTest : public outpost::gametest::GameSceneTest {
protected:
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        GameSceneTest::TearDown();
    }

    static std::string Tunables(const nlohmann::json& _Extra = nlohmann::json::object()) {
        nlohmann::json values{{"ADAPTATIVE_MONET_ENABLED", false}, {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.0}};
        values.update(_Extra);
        return values.dump();
    }
    // The game scene up to play on planet 1.
    void Play(const std::string& _Remote) {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(1, _Remote));
        Equipped();
    }
    // The game closes and starts again from its files.
    void Resume() {
        ASSERT_NO_FATAL_FAILURE(Restart());
        Equipped();
    }
    void Equipped() {
        EquipAstronaut();
        RunFrames(2);
        // The planet's current mission may open with a camera pan, which holds the astronaut.
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
        RunFrames(2);  // the world buttons answer again
    }
    // The astronaut's body, stats and bag, as the astronaut's own content will give them.
    void EquipAstronaut() { m_Stack = Equip(m_Player, 200); }
    static engine::GameObject* Find(const std::string& _Name) {
        engine::GameObject* found = nullptr;
        for (BubbleSpot* spot : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<BubbleSpot>(true))
            if (spot->GetGameObject()->Name() == _Name) found = spot->GetGameObject();
        if (!found)
            for (auto* r : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<Revivable_Repairable>(true))
                if (r->GetGameObject()->Name() == _Name) found = r->GetGameObject();
        return found;
    }
    static BubbleSpot* Spot(const std::string& _Name) {
        engine::GameObject* go = Find(_Name);
        return go ? go->GetComponent<BubbleSpot>() : nullptr;
    }
    // Walks (teleports) onto a need spot and stays idle there.
    void StandAt(NeedCurrency* _Need) {
        ASSERT_NE(_Need, nullptr);
        // A mission's camera pan holds the astronaut (the planet's missions run meanwhile).
        Player* player = SingletonMB<Player>::Instance();
        for (int i = 0; i < 60 * 15 && player && player->IsBlocked(); ++i) RunFrames(1);
        MoveTo(_Need->GetTransform()->Position());
    }
    void StandAway() { MoveTo({-3.0f, 0.0f, 0.0f}); }
    int32_t Given(NeedCurrency* _Need, int _Index = 0) const {
        return _Need->m_Needs[static_cast<size_t>(_Index)].GetGivenCount();
    }
    void LaterMinutes(double _Minutes) {
        m_Now = m_Now.AddMinutes(_Minutes);
        SetWallClock(m_Now);
    }
    static void Press(BubbleSpot* _Spot, const std::string& _Button) {
        for (auto* button : _Spot->GetTimerUI()->GetGameObject()->GetComponentsInChildren<engine::UI::Button>(true))
            if (button->GetGameObject()->Name() == _Button) button->Press();
    }

    platform::DateTime m_Now{2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc};
};

}  // namespace

TEST_F(PlanetOneBubblesTest, PayingTheBubblesAndTheBarricadeOpensThePlanetAndSurvivesAReload) {
    Play(Tunables());
    CircleManager* circles = SingletonMB<CircleManager>::Instance();
    BubbleSpot* center = Spot("Bubble_Start");
    BubbleSpot* first = Spot("Bubble_North");
    BubbleSpot* east = Spot("EastCloseBubble");
    BubbleSpot* north = Spot("FarNorthBubble");
    BubbleSpot* south = Spot("SouthCloseBubble");
    auto* barrage = Find("EastBarrage")->GetComponent<Revivable_Barrage>();
    ASSERT_TRUE(center && first && east && north && south && barrage);
    EXPECT_TRUE(center->IsInflated());
    EXPECT_TRUE(east->IsRevived());
    EXPECT_TRUE(south->IsRevived());
    EXPECT_FALSE(north->IsRevived());
    EXPECT_FALSE(barrage->IsRevived());

    // The remote default tunes the east bubble to 20 wood.
    NeedCurrency* eastNeed = east->GetNeedCurrency();
    ASSERT_EQ(eastNeed->m_Needs.size(), 1u);
    EXPECT_EQ(eastNeed->m_Needs[0].GetTotalCount(), 20);

    m_Stack->GiveCurrency(Data("Wood"), 80);
    m_Stack->GiveCurrency(Data("Stone"), 20);
    const std::string outlineBefore = circles->DumpOutline();
    StandAt(eastNeed);
    std::vector<int32_t> given{Given(eastNeed)};
    for (int i = 0; i < 180; ++i) {
        RunFrames(1);
        if (Given(eastNeed) != given.back()) given.push_back(Given(eastNeed));
    }
    EXPECT_GE(given.size(), 4u);  // paid over several ticks, not at once
    EXPECT_EQ(given.back(), 20);
    EXPECT_TRUE(east->IsInflated());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Wood")), 60);
    StandAway();
    Seconds(5.0);  // the growth: a second's wait, then two seconds of growth
    EXPECT_FLOAT_EQ(east->GetCircle()->m_Radius, 9.0f);
    EXPECT_TRUE(barrage->IsRevived());
    EXPECT_FALSE(north->IsRevived());
    EXPECT_NE(circles->DumpOutline(), outlineBefore);

    // The first bubble to the north reaches the far one.
    StandAt(first->GetNeedCurrency());
    Seconds(3.0);
    EXPECT_TRUE(first->IsInflated());
    StandAway();
    Seconds(4.0);
    EXPECT_TRUE(north->IsRevived());

    // The barricade: paid, its rocks go and its obstacle no longer blocks.
    StandAt(barrage->m_NeedCurrency.Get());
    Seconds(3.0);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->m_Blocker->Enabled());
    StandAway();

    // The north bubble is timed (20 minutes): paid, it waits; the south one is half paid.
    StandAt(north->GetNeedCurrency());
    Seconds(4.0);
    EXPECT_TRUE(north->IsInflatePending());
    EXPECT_EQ(north->GetTimerUI()->TimerText(), "00:20:00");
    StandAway();
    m_Stack->SpendCurrency(Data("Stone"), m_Stack->GetCurrencyCount(Data("Stone")));
    m_Stack->GiveCurrency(Data("Stone"), 5);
    StandAt(south->GetNeedCurrency());
    Seconds(2.0);
    EXPECT_EQ(Given(south->GetNeedCurrency()), 5);
    StandAway();
    LaterMinutes(8.0);

    // The game closes and starts again from its files.
    Resume();
    east = Spot("EastCloseBubble");
    north = Spot("FarNorthBubble");
    south = Spot("SouthCloseBubble");
    barrage = Find("EastBarrage")->GetComponent<Revivable_Barrage>();
    EXPECT_TRUE(east->IsInflated());
    ASSERT_NE(east->GetCircle(), nullptr);
    EXPECT_FLOAT_EQ(east->GetCircle()->m_Position.x, 7.0f);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->m_LastRockToRemove[0]->ActiveSelf());
    ASSERT_TRUE(north->IsRevived());
    ASSERT_TRUE(north->IsInflatePending());
    EXPECT_EQ(north->GetTimerUI()->TimerText(), "00:12:00");
    EXPECT_EQ(Given(south->GetNeedCurrency()), 5);

    // A rewarded video cuts the rest (20 < 2 x 30: the whole timer), then the button inflates.
    Nuvio::Sdk::Testing::ScriptedAds ads;
    ads.Install();
    CurrencyData* tickets = Data("RVTicket");
    m_Stack->SpendCurrency(tickets, m_Stack->GetCurrencyCount(tickets));
    Press(north, "InflateButton");  // the one button offers the cut while the timer runs
    ASSERT_FALSE(ads.Rewarded->m_Shows.empty());
    ads.Rewarded->Complete();
    RunFrames(2);
    EXPECT_TRUE(north->GetTimerUI()->IsInflateButtonShown());
    Press(north, "InflateButton");
    EXPECT_TRUE(north->IsInflated());

    // The south bubble completes from where it was left.
    m_Stack->GiveCurrency(Data("Stone"), 10);
    StandAt(south->GetNeedCurrency());
    Seconds(2.0);
    EXPECT_TRUE(south->IsInflated());
}

struct PayloadCase {
    const char* payload;
    int eastWood;
};
inline void PrintTo(const PayloadCase& _Case, std::ostream* _Out) { *_Out << _Case.payload; }

class PlanetOneBubblePayloadTest : public PlanetOneBubblesTest, public ::testing::WithParamInterface<PayloadCase> {
};

TEST_P(PlanetOneBubblePayloadTest, SetsTheEastBubblesCostOrLeavesTheDesignersValue) {
    ExpectLog(engine::LogType::Error, "[Utilities] Malformed JSON payload for BUBBLE_SPOTS_CONFIG_WORLD1");  // the broken case
    Play(Tunables({{"BUBBLE_SPOTS_CONFIG_WORLD1", GetParam().payload}}));
    NeedCurrency* need = Spot("EastCloseBubble")->GetNeedCurrency();
    ASSERT_EQ(need->m_Needs.size(), 1u);
    EXPECT_EQ(need->m_Needs[0].m_Data.Get(), Data("Wood"));
    EXPECT_EQ(need->m_Needs[0].GetTotalCount(), GetParam().eastWood);
}

// A matching tier replaces the cost; a tier of unknown resources, a payload without bubbles
// and one that does not parse leave the designer's 10 wood.
INSTANTIATE_TEST_SUITE_P(
    Payloads, PlanetOneBubblePayloadTest,
    ::testing::Values(
        PayloadCase{R"({"bubbles":[{"name":"eastclosebubble","tiers":[{"tierNumber":0,"timer":0,"resources":[{"type":"wood","amount":35}]}]}]})", 35},
        PayloadCase{R"({"bubbles":[{"name":"EastCloseBubble","tiers":[{"tierNumber":0,"timer":0,"resources":[{"type":"Gold","amount":9}]}]}]})", 10},
        PayloadCase{"{}", 10}, PayloadCase{R"({"bubbles":[{"name":"EastCloseBubble","tiers":)", 10}));

TEST_F(PlanetOneBubblesTest, ARemotelyTimedBarricadeCountsDownInItsZoneAndATicketCutsTheRest) {
    Play(Tunables({{"REPAIRABLES_CONFIG_WORLD1",
                           R"({"barricades":[{"name":"EastBarrage","timer":45,"resources":[{"type":"Stone","amount":10}]}]})"}}));
    BubbleSpot* east = Spot("EastCloseBubble");
    auto* barrage = Find("EastBarrage")->GetComponent<Revivable_Barrage>();
    ASSERT_TRUE(barrage->HasRemoteConfig());
    m_Stack->GiveCurrency(Data("Wood"), 20);
    m_Stack->GiveCurrency(Data("Stone"), 10);
    StandAt(east->GetNeedCurrency());
    Seconds(3.0);
    StandAway();
    Seconds(5.0);
    ASSERT_TRUE(barrage->IsRevived());

    NeedCurrency* need = barrage->m_NeedCurrency.Get();
    ASSERT_EQ(need->m_Needs[0].m_Data.Get(), Data("Stone"));
    StandAt(need);
    Seconds(3.0);
    ASSERT_TRUE(barrage->IsRepairedPending());
    EXPECT_FALSE(barrage->IsRepaired());
    EXPECT_TRUE(barrage->IsInUITrigger());
    EXPECT_TRUE(barrage->GetTimerUI()->IsEnabled());
    EXPECT_EQ(barrage->GetTimerUI()->TimerText(), "00:45:00");
    StandAway();
    EXPECT_FALSE(barrage->GetTimerUI()->IsEnabled());

    LaterMinutes(30.0);
    RunFrames(2);
    EXPECT_FALSE(barrage->IsRepaired());
    StandAt(need);
    EXPECT_EQ(barrage->GetTimerUI()->TimerText(), "00:15:00");
    EXPECT_EQ(barrage->GetTimerUI()->GetCutLook(), WorldTimerWidget::CutLook::Ticket);

    // The player holds tickets (five to start with): the cut spends one instead of a video.
    CurrencyData* tickets = Data("RVTicket");
    const int32_t held = m_Stack->GetCurrencyCount(tickets);
    ASSERT_GT(held, 0);
    for (auto* button : barrage->GetTimerUI()->GetGameObject()->GetComponentsInChildren<engine::UI::Button>(true))
        if (button->GetGameObject()->Name() == "TimeCutButton") button->Press();
    EXPECT_EQ(m_Stack->GetCurrencyCount(tickets), held - 1);
    EXPECT_TRUE(m_Log.Contains("RVTicket:BarrageTimeReduce"));
    RunFrames(2);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->GetTimerUI()->IsEnabled());
    EXPECT_FALSE(barrage->m_Blocker->Enabled());
}

TEST_F(PlanetOneBubblesTest, BonusesReachTheAstronautThroughTheBonusManager) {
    Play(Tunables());
    BonusManager* bonuses = SingletonMB<BonusManager>::Instance();
    ASSERT_NE(bonuses, nullptr);
    RVBonusData_HoverboardTimed board;
    board.m_BonusKey = "HoverboardTimed";
    board.m_Speed = 11.0f;
    bonuses->ActivateBonus(&board, m_Player->GetTransform()->Position(), true);
    EXPECT_TRUE(m_Player->m_IsHoverboard);
    EXPECT_FLOAT_EQ(m_Player->m_HoverboardSpeed, 11.0f);
    RVBonusData_SpaceCapsule capsule;
    capsule.m_BonusKey = "SpaceCapsule";
    capsule.m_currencyData = Data("Stone");
    capsule.m_Amount = 7;
    bonuses->ActivateBonus(&capsule, m_Player->GetTransform()->Position(), true);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), 7);
    bonuses->ActivateBonus(&board, engine::Vector3::Zero(), false);
    EXPECT_FALSE(m_Player->m_IsHoverboard);
}
