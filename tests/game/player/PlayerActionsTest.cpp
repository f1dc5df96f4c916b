/*
 * Puts a player with a filled stack through phase changes, sales and bonus activations, then reads
 * the result from the stack's counts, the player's flags and the scene objects. The fixture
 * connects the stack to the player and the level, gives the player its speed and life, and records
 * when phases change. A test prepares its objects, calls StartPlaying to reach the GAME phase, and
 * then acts. Timed behaviour is checked by stepping frames and comparing engine times, so those
 * tests depend on the durations and the frame step agreeing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/player/AstronautFixture.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "monetisation/Bonus/BonusData.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"

using engine::Vector3;
using playertest::MakeCurrency;

namespace {

// m_Player, m_Level and m_Fsm come from the base fixture. This class adds the currencies, the
// stack and the phase log around them, so the base SetUp has to run first.
class PlayerActionsTest : public playertest::AstronautTest {
protected:
    void SetUp() override {
        AstronautTest::SetUp();
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json::object());
        m_Money = MakeCurrency("Money", false);
        m_Money->m_IsSoftCurrency = true;
        m_Tickets = MakeCurrency("RVTicket", false);
        m_Tickets->m_IsHardCurrency = true;
        m_Stone = MakeCurrency("Stone");
        // The two prices differ so that a sale paid at the wrong resource's price changes the
        // total: one stone is worth 2, one wood 4.
        m_Stone->m_SellingPrice = 2;
        m_Wood = MakeCurrency("Wood");
        m_Wood->m_SellingPrice = 4;
        // The level keeps plain pointers to data owned by this fixture. Stone is listed before
        // wood, and the spaceship test expects the sales in that order.
        m_Level->m_LevelCurrencies = {m_Stone.get(), m_Wood.get()};
        {
            // The stack gets its currencies and capacity while the batch is alive. The closing
            // brace ends the batch before the level is attached and LoadStack runs.
            engine::AwakeBatch batch;
            auto* stack = engine::GameObject::Create("Stack", m_Player->GetTransform())->AddComponent<PlayerStack>();
            stack->m_MoneyData = m_Money.get();
            stack->m_RVTicketData = m_Tickets.get();
            stack->m_MaxCapacity = 100;
            m_Stack = stack;
        }
        m_Stack->m_CurrentLevel = m_Level;
        m_Stack->LoadStack();
        m_Player->m_Stack = m_Stack;
        m_Player->m_MoneyData = m_Money.get();
        m_Player->m_ModelGo = engine::GameObject::Create("Model", m_Player->GetTransform());
        // A speed of 5 units per second is what makes the 1 unit walk in the spaceship test last
        // 0.2 s.
        m_Player->OnUpgrade(m_SpeedUpgrade.get(), 0, 5.0f, true);
        m_Player->OnUpgrade(m_LifeUpgrade.get(), 0, 100.0f, true);
        // The subscription is stored in a member because the callback must keep running after
        // SetUp returns. It notes the new phase with the engine time, so the last entry is the
        // latest change.
        m_Phases.push_back(FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New) {
            m_PhaseTimes.emplace_back(_New, engine::Time::TimeAsDouble());
        }));
    }
    // Goes through LOADING before GAME, then steps one frame so that work started by the change
    // has a chance to run. It can be called again from a later phase, as the golden suit test does
    // for its second case.
    void StartPlaying() {
        m_Fsm->ChangePhase(GamePhase::LOADING);
        m_Fsm->ChangePhase(GamePhase::GAME);
        Frames(1);
    }
    int32_t Money() const { return m_Stack->GetCurrencyCount(m_Money.get()); }

    std::unique_ptr<UpgradeData> m_SpeedUpgrade = Key("Speed");
    std::unique_ptr<UpgradeData> m_LifeUpgrade = Key("Life");
    // Static, since the member initialisers above call it while the fixture is still being
    // constructed.
    static std::unique_ptr<UpgradeData> Key(const std::string& _Key) {
        auto data = std::make_unique<UpgradeData>();
        data->m_SaveKey = _Key;
        return data;
    }
    // These own the data that the level, the stack and the player refer to by plain pointer.
    std::unique_ptr<CurrencyData> m_Money, m_Tickets, m_Stone, m_Wood;
    PlayerStack* m_Stack = nullptr;
    std::vector<engine::Subscription> m_Phases;
    std::vector<std::pair<GamePhase, double>> m_PhaseTimes;
};

}  // namespace

TEST_F(PlayerActionsTest, SellingPaysAmountTimesMultiplierTimesPriceAndPricingAloneSellsNothing) {
    StartPlaying();
    // Later checks compare against this starting amount, so they don't depend on how much money a
    // fresh save holds.
    const int32_t start = Money();
    m_Stack->GiveCurrency(m_Stone.get(), 7);
    m_Stack->GiveCurrency(m_Wood.get(), 3);

    // Two of the seven stones go at multiplier 3 and price 2: 2 * 3 * 2 = 12 money, with 5 stones
    // left.
    m_Player->SellCurrency(m_Stone.get(), 2, 3, false, true, Vector3::Zero());
    EXPECT_EQ(Money() - start, 2 * 3 * 2);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone.get()), 5);

    const std::vector<CurrencyData*> bag{m_Stone.get(), m_Wood.get()};
    // At multiplier 2 the bag is worth 20 for the stones and 24 for the wood, 44 together. The
    // checks after it show that neither the stones nor the money moved.
    EXPECT_EQ(m_Player->SellCurrenciesAmount(bag, 2, false), 5 * 2 * 2 + 3 * 4 * 2);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone.get()), 5);  // only priced
    EXPECT_EQ(Money() - start, 12);

    // The same bag at multiplier 1 really is sold: 10 for stone and 12 for wood bring the gain
    // from 12 to 34.
    m_Player->SellCurrencies(bag, 1, false, true, Vector3::Zero());
    EXPECT_EQ(Money() - start, 12 + 10 + 12);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone.get()), 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood.get()), 0);

    // Selling everything of a resource not held pays nothing and takes nothing.
    m_Player->SellCurrency(m_Wood.get(), 1, false, true, Vector3::Zero());
    EXPECT_EQ(Money() - start, 34);
}

TEST_F(PlayerActionsTest, AtTheSpaceshipTheBagIsSoldAQuarterSecondApartThenLaunchComes) {
    StartPlaying();
    const int32_t start = Money();
    m_Stack->GiveCurrency(m_Stone.get(), 5);
    m_Stack->GiveCurrency(m_Wood.get(), 3);
    m_Player->GetTransform()->SetPosition({0.0f, 0.0f, 17.0f});  // 1 unit from the ship: 0.2 s
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    std::vector<std::pair<int32_t, double>> sales;
    int32_t last = start;
    // At 0.01 s a frame the limit is 3 s. The expected course takes about 1.7 s: 0.2 walking, 0.25
    // between the sales and 1.25 until launch. If launch never comes, the loop still ends and the
    // assertion below fails.
    for (int i = 0; i < 300 && m_Fsm->CurrentPhase() != GamePhase::LAUNCH; ++i) {
        Frames(1, 0.01);
        // Money is compared after each frame, so a jump counts as one sale. Two sales within the
        // same frame would be merged into one entry.
        if (Money() != last) {
            sales.emplace_back(Money() - last, engine::Time::TimeAsDouble());
            last = Money();
        }
    }
    ASSERT_EQ(m_Fsm->CurrentPhase(), GamePhase::LAUNCH);
    EXPECT_FALSE(m_Player->m_ModelGo->ActiveSelf());
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].first, 10);
    EXPECT_EQ(sales[1].first, 12);
    // A sale is only noticed at the end of a frame, so the tolerance allows one and a half frames
    // of 0.01 s.
    EXPECT_NEAR(sales[1].second - sales[0].second, 0.25, 0.015);
    EXPECT_NEAR(m_PhaseTimes.back().second - sales[1].second, 1.25, 0.015);
    EXPECT_EQ(m_PhaseTimes.back().first, GamePhase::LAUNCH);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone.get()), 0);
}

TEST_F(PlayerActionsTest, TheGoldenSuitCelebrationGivesPlayBackOnlyInGame) {
    struct Case {
        GamePhase phaseDuring;
        bool playingAfter;
    };
    // Both cases share one player, so each must end with the suit taken off. Play returns after
    // the celebration only if the phase is still GAME by then.
    const Case cases[] = {{GamePhase::GAME, true}, {GamePhase::WAITING_TO_LAUNCH, false}};
    engine::Material normal, golden;
    auto* suit = engine::GameObject::Create("Suit", m_Player->GetTransform())->AddComponent<engine::SkinnedMeshRenderer>();
    m_Player->m_Renderer = suit;
    m_Player->m_NormalSuitMat = &normal;
    m_Player->m_GoldenSuitMat = &golden;
    m_Player->m_GoldenSuitDuration = 1.5f;
    RVBonusData suitData;
    suitData.m_BonusKey = "SuitTimed";
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.phaseDuring));
        StartPlaying();
        m_Player->OnBonusActivated(nullptr, &suitData, Vector3::Zero(), true);
        EXPECT_TRUE(m_Player->m_IsGoldenSuit);
        EXPECT_EQ(suit->SharedMaterial(), &golden);
        EXPECT_FALSE(m_Player->m_IsPlaying);
        if (c.phaseDuring != GamePhase::GAME) m_Fsm->ChangePhase(c.phaseDuring);
        // Just past the 1.5 s celebration, so its end has been handled in both cases.
        Seconds(1.6);
        EXPECT_EQ(m_Player->m_IsPlaying, c.playingAfter);
        m_Player->OnBonusActivated(nullptr, &suitData, Vector3::Zero(), false);
        EXPECT_FALSE(m_Player->m_IsGoldenSuit);
        EXPECT_EQ(suit->SharedMaterial(), &normal);
    }
}

TEST_F(PlayerActionsTest, TheBoardShowsWhenRunningHidesAtRestAndAPermanentOneStays) {
    engine::GameObject* board = engine::GameObject::Create("Board", m_Player->GetTransform());
    m_Player->m_HoverboardMeshRenderer = board->AddComponent<engine::MeshRenderer>();
    m_Player->m_HoverboardGo = board;
    board->SetActive(false);
    m_Player->m_HoverboardTransitionDuration = 0.2f;
    m_Player->m_HoverboardYOffset = 0.5f;
    StartPlaying();
    RVBonusData_HoverboardTimed timed;
    timed.m_BonusKey = "HoverboardTimed";
    timed.m_Speed = 9.0f;
    m_Player->OnBonusActivated(nullptr, &timed, Vector3::Zero(), true);
    EXPECT_TRUE(m_Player->m_IsHoverboard);
    EXPECT_FLOAT_EQ(m_Player->m_HoverboardSpeed, 9.0f);
    EXPECT_FALSE(board->ActiveSelf());  // shown at the next run only

    m_Player->ChangeState(Player::State::RUN);
    EXPECT_TRUE(board->ActiveSelf());
    // Going idle clears the playing flag at once, while the board itself may still be shrinking.
    // That is why only the flag is checked here.
    m_Player->ChangeState(Player::State::IDLE);
    EXPECT_FALSE(m_Player->m_isHoverboardPlaying);

    // The transition itself: scale and model pose over its duration, then the board goes.
    m_Player->Hoverboard(true);
    // Thirty frames must outlast the 0.2 s transition, while the six frames used below must fall
    // short of it. A different default frame step would upset both checks.
    Frames(30);
    EXPECT_TRUE(board->ActiveSelf());
    EXPECT_EQ(board->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_NEAR(m_Player->m_ModelGo->GetTransform()->LocalPosition().y, 0.5f, 1e-4f);
    m_Player->Hoverboard(false);
    Frames(6);
    EXPECT_TRUE(board->ActiveSelf());  // still shrinking
    Frames(24);
    EXPECT_FALSE(board->ActiveSelf());
    EXPECT_NEAR(m_Player->m_ModelGo->GetTransform()->LocalPosition().y, 0.0f, 1e-4f);

    // A subscription board cannot be switched off by the end of a timed one.
    m_Player->SetHoverboard(true, 12.0f, true);
    m_Player->OnBonusActivated(nullptr, &timed, Vector3::Zero(), false);
    EXPECT_TRUE(m_Player->m_IsHoverboard);
    EXPECT_TRUE(m_Player->m_IsHoverboardPermanent);
}

TEST_F(PlayerActionsTest, ACapsuleAndAChestPayTheirResourceAndTheGoldenToolSwitches) {
    StartPlaying();
    RVBonusData_SpaceCapsule capsule;
    capsule.m_BonusKey = "SpaceCapsule";
    capsule.m_currencyData = m_Wood.get();
    capsule.m_Amount = 6;
    m_Player->OnBonusActivated(nullptr, &capsule, Vector3::Zero(), true);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood.get()), 6);

    RVBonusData_Chest chest;
    chest.m_BonusKey = "Chest";
    chest.m_CurrencyData = m_Stone.get();
    // Read from the data instead of written as a number, so the test holds if the reward rule
    // changes. No stone is held yet, so the count afterwards equals the reward.
    const int32_t reward = m_Stone->GetChestReward();
    m_Player->OnBonusActivated(nullptr, &chest, Vector3::Zero(), false);  // pays whatever the flag
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone.get()), reward);

    // A plain RVBonusData carries no tool settings, so the key alone has to lead to the golden
    // tool.
    RVBonusData tool;
    tool.m_BonusKey = "GrindTimed";
    m_Player->OnBonusActivated(nullptr, &tool, Vector3::Zero(), true);
    EXPECT_TRUE(m_Player->IsGoldenTool());
    m_Player->OnBonusActivated(nullptr, &tool, Vector3::Zero(), false);
    EXPECT_FALSE(m_Player->IsGoldenTool());
}
