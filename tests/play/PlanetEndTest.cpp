#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/BagManager.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Desk.h"
#include "gameplay/world/DeskManager.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "gameplay/world/Revivable_Teleporter.h"
#include "monetisation/Shop/IAPManager.h"
#include "gameplay/world/WorkerEnding.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/Views/ProgressionView.h"
#include "ui/World/DisplayNeedCompletion.h"

namespace {

using Phases = std::vector<std::string>;

// Planet 1 played to its end: the astronaut repairs the ship and flies away.
class PlanetEndTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Remote = PlanetTunables();
    }
    void Play(int32_t _Planet = 1) {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(_Planet, m_Remote));
        Equipped(_Planet);
    }
    // The game closes and starts again from its files.
    void Resume(int32_t _Planet) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet" + std::to_string(_Planet));
        Equipped(_Planet);
    }
    void Equipped(int32_t _Planet) {
        m_Stack = Equip(m_Player, 200);
        RunFrames(2);
        if (_Planet != 1) return;
        m_Ship = Game()->GetLevel()->GetGameObject()->GetComponentInChildren<Revivable_SpaceShip>(true);
        ASSERT_NE(m_Ship, nullptr);
        // The far north bubble covers the ship; inflating it is played in the bubbles test.
        m_Ship->Revive(true);
    }
    // Pays the ship from a bag holding what it needs.
    void Repair() {
        m_Stack->GiveCurrency(Data("Wood"), 30);
        m_Stack->GiveCurrency(Data("Stone"), 20);
        MoveTo(m_Ship->m_NeedCurrency->GetTransform()->Position());
        for (int i = 0; i < 600 && !m_Ship->IsRepaired(); ++i) RunFrames(1);
    }
    // The game closes and starts again at `_Mission`, every mission before it played.
    void ResumeAt(int32_t _Planet, const std::string& _Mission) {
        for (const engine::Ref<GoalStep>& step : Game()->GetLevel()->m_GoalSteps) {
            if (step->GetGameObject()->Name() == _Mission) break;
            Save()->ReachGoal(step->GetGameObject()->Name());
        }
        Resume(_Planet);
        GoalStep* current = Game()->GetLevel()->GetCurrentGoal();
        ASSERT_NE(current, nullptr);
        ASSERT_EQ(current->GetGameObject()->Name(), _Mission);
    }
    bool WaitForMission(const std::string& _Mission) {
        for (int i = 0; i < 600; ++i) {
            GoalStep* current = Game()->GetLevel()->GetCurrentGoal();
            if (current && current->GetGameObject()->Name() == _Mission) return true;
            RunFrames(1);
        }
        return false;
    }
    void SetSavedWorkers(int32_t _Missing) {
        Level* level = Game()->GetLevel();
        level->m_WorkerSavedCount = level->GetWorkerCount() - _Missing;
    }

    // Stands at a need spot until it is paid in full (false after ten seconds).
    bool Pay(NeedCurrency* _Need) {
        MoveTo(_Need->GetTransform()->Position());
        for (int i = 0; i < 600 && !_Need->IsValidated(); ++i) RunFrames(1);
        MoveTo({4.0f, 0.0f, -3.0f});
        return _Need->IsValidated();
    }
    // Comes to a stop at the position (the zones there hear the stop).
    void StopAt(engine::Vector3 _Position) {
        MoveTo(_Position);
        m_Player->ChangeState(Player::State::RUN);
        RunFrames(10);
    }
    static engine::GameObject* Child(const std::string& _Name) {
        for (engine::Transform* tr : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (tr->GetGameObject()->Name() == _Name) return tr->GetGameObject();
        return nullptr;
    }

    Revivable_SpaceShip* m_Ship = nullptr;
};

TEST_F(PlanetEndTest, ARepairedShipWithEveryWorkerSavedTakesOffAndOpensTheNextPlanet) {
    Play();
    SetSavedWorkers(0);
    const engine::Vector3 ground = m_Ship->GetTransform()->Position();
    Repair();
    EXPECT_TRUE(m_Ship->IsRepaired());
    // Straight into the ending: the astronaut walks aboard, sells its bag, the ship rises.
    ASSERT_TRUE(RunUntilPhase(GamePhase::LAUNCH, 1200));
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Wood")), 0);
    ASSERT_TRUE(RunUntilPhase(GamePhase::META_VIEW, 600));
    Level* planet1 = Game()->GetLevel();
    EXPECT_EQ(planet1->m_SpaceshipTr->Position().y, ground.y + m_Ship->m_TakeoffHeight);
    EXPECT_EQ(Save()->GetLevel(), 2);
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 1200));
    EXPECT_EQ(SingletonMB<Level>::Instance()->GetGameObject()->Name(), "Planet2");
    const Phases ending(m_Phases.begin() + 1, m_Phases.begin() + 5);
    EXPECT_EQ(ending, (Phases{"LOADING->GAME", "GAME->WAITING_TO_LAUNCH", "WAITING_TO_LAUNCH->LAUNCH",
                              "LAUNCH->META_VIEW"}));
}

TEST_F(PlanetEndTest, AShipRepairedBeforeTheWorkersAreSavedWaitsAndWalkingInLaterLaunches) {
    Play();
    SetSavedWorkers(1);
    ProgressionView* hud = ProgressionView::Instance();
    ASSERT_NE(hud, nullptr);
    Repair();
    EXPECT_TRUE(m_Ship->IsRepaired());
    EXPECT_EQ(Phase(), GamePhase::GAME);
    EXPECT_TRUE(hud->IsWorkerPulsing());
    EXPECT_EQ(m_Ship->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Trigger"));
    // Walking in again while a worker is missing still waits.
    MoveTo({-3.0f, 0.0f, 0.0f});
    MoveTo(m_Ship->GetTransform()->Position());
    EXPECT_TRUE(hud->IsWorkerPulsing());
    RunFrames(30);
    EXPECT_EQ(Phase(), GamePhase::GAME);

    // The last worker saved, the next walk into the ship starts the ending.
    SetSavedWorkers(0);
    MoveTo({-3.0f, 0.0f, 0.0f});
    MoveTo(m_Ship->GetTransform()->Position());
    RunFrames(5);
    EXPECT_NE(Phase(), GamePhase::GAME);
    EXPECT_TRUE(RunUntilPhase(GamePhase::META_VIEW, 1500));
}

TEST_F(PlanetEndTest, AShipRepairedInAnEarlierSessionIsRepairedAfterARestart) {
    Play();
    SetSavedWorkers(1);
    Repair();
    ASSERT_TRUE(m_Ship->IsRepaired());
    Resume(1);
    EXPECT_TRUE(m_Ship->IsRepaired());
    EXPECT_FALSE(m_Ship->m_NeedCurrency->IsEnabled());
    EXPECT_EQ(m_Ship->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Trigger"));
}

// Under linear progression planet 1's ship opens with its repair mission, also when the
// game resumes at that mission.
TEST_F(PlanetEndTest, UnderLinearProgressionTheShipIsPayableOnlyOnceItsMissionHasStarted) {
    m_Remote = PlanetTunables(R"({"LINEAR_PROGRESSION_ON_OFF":true})");
    Play();
    SetSavedWorkers(1);
    EXPECT_FALSE(m_Ship->m_NeedCurrency->IsEnabled());
    Repair();
    EXPECT_FALSE(m_Ship->IsRepaired());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), 20);  // nothing left the bag
    ResumeAt(1, "Mission11_RepairSpaceship");
    SetSavedWorkers(1);
    EXPECT_TRUE(m_Ship->m_NeedCurrency->IsEnabled());
    Repair();
    EXPECT_TRUE(m_Ship->IsRepaired());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// Planet 2's ship is repaired in three steps behind the north-west bubble, each during
// its own mission.
TEST_F(PlanetEndTest, AShipInStepsAdvancesStepByStepResumesAfterARestartAndTakesOffWhenComplete) {
    Play(2);
    ResumeAt(2, "Mission10_RepairHull");
    auto* ship = Game()->GetLevel()->GetGameObject()->GetComponentInChildren<Revivable_NewSpaceship>(true);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->m_Steps.size(), 3u);
    SetSavedWorkers(0);
    std::vector<int32_t> reached;
    engine::Subscription listener = ship->onStepReached.Subscribe([&reached](int32_t _Step) { reached.push_back(_Step); });
    EXPECT_FALSE(ship->IsRevived());
    // The shop's manager, which the ship asks for the VIP offer.
    IAPManager* iap = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    m_Stack->GiveCurrency(Data("Stone"), 70);
    m_Stack->GiveCurrency(Data("Gold"), 40);
    BubbleSpot* bubble = Child("NorthWestBubble")->GetComponent<BubbleSpot>();
    ASSERT_TRUE(Pay(bubble->GetNeedCurrency()));
    Seconds(5.0);
    ASSERT_TRUE(ship->IsRevived());
    EXPECT_TRUE(ship->GetStepNeeds(0)->IsEnabled());
    EXPECT_FALSE(ship->GetStepNeeds(1)->IsEnabled());

    // Each paid step opens the next after its bonus choice; the VIP offer follows step 1.
    ASSERT_TRUE(Pay(ship->GetStepNeeds(0)));
    EXPECT_EQ(ship->GetStep(), 1);
    EXPECT_TRUE(reached.empty());  // the choice comes a second later
    Seconds(1.2);
    EXPECT_EQ(reached, (std::vector<int32_t>{1}));
    EXPECT_EQ(ship->LastBonusChoiceLevel(), 1);
    // The hull mission ends with the step; the engine's mission opens the engine repair.
    ASSERT_TRUE(WaitForMission("Mission11_RepairEngine"));
    EXPECT_TRUE(ship->GetStepNeeds(1)->IsEnabled());
    // Its gauge now follows the engine's need.
    ASSERT_NE(ship->GetDisplayNeedCompletion(), nullptr);
    EXPECT_EQ(ship->GetDisplayNeedCompletion()->GetNeed(), ship->GetStepNeeds(1));
    EXPECT_FALSE(ship->GetDisplayNeedCompletion()->IsCompleted());
    EXPECT_TRUE(ship->IsStepReached(0));
    EXPECT_FALSE(ship->IsStepReached(1));
    ASSERT_TRUE(Pay(ship->GetStepNeeds(1)));
    Seconds(1.2);
    EXPECT_EQ(reached, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ship->LastBonusChoiceLevel(), 2);
    ASSERT_EQ(SingletonMB<IAPManager>::Instance(), iap);
    EXPECT_EQ(iap->VIPPromptCount(), 0);
    Seconds(3.2);  // two seconds, then the designer's delay
    EXPECT_EQ(iap->VIPPromptCount(), 1);
    EXPECT_EQ(iap->LastVIPPromptTrigger(), "NewSpaceship");
    EXPECT_EQ(Save()->GetObjectState("Spaceship", ship->GetGameObject(), false), 2);
    listener.Unsubscribe();

    // The game closes and starts again: the ship resumes at its last step.
    Resume(2);
    ship = Game()->GetLevel()->GetGameObject()->GetComponentInChildren<Revivable_NewSpaceship>(true);
    ASSERT_TRUE(ship->IsRevived());
    EXPECT_EQ(ship->GetStep(), 2);
    EXPECT_FALSE(ship->IsRepaired());
    EXPECT_FALSE(ship->GetStepNeeds(0)->IsEnabled());
    EXPECT_FALSE(ship->GetStepNeeds(1)->IsEnabled());
    EXPECT_TRUE(ship->GetStepNeeds(2)->IsEnabled());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Gold")), 30);

    // The last step: the same bonus level as the step before, then the ending.
    SetSavedWorkers(0);
    ASSERT_TRUE(Pay(ship->GetStepNeeds(2)));
    EXPECT_TRUE(ship->IsRepaired());
    EXPECT_EQ(Phase(), GamePhase::GAME);
    Seconds(1.2);
    EXPECT_EQ(ship->LastBonusChoiceLevel(), 2);
    EXPECT_EQ(Save()->GetObjectState("SpaceshipRepaired", ship->GetGameObject(), false), 1);
    ASSERT_TRUE(RunUntilPhase(GamePhase::LAUNCH, 1500));
    ASSERT_TRUE(RunUntilPhase(GamePhase::META_VIEW, 600));
    EXPECT_FLOAT_EQ(ship->GetTransform()->Position().y, ship->m_TakeoffHeight);
}

// The desk on planet 2: the astronaut stops in its zone, walks to its spot and sells.
using DeskPlayTest = PlanetEndTest;

TEST_F(DeskPlayTest, TheDeskSellsTheBagAtTheResourcePrices) {
    Play(2);
    Desk_Character* desk = Desk_Character::Instance();
    BagManager* bag = BagManager::Instance();
    ASSERT_TRUE(desk && bag);
    int32_t reached = 0;
    engine::Subscription listener = desk->onReached.Subscribe([&reached] { ++reached; });
    m_Stack->GiveCurrency(Data("Stone"), 10);
    m_Stack->GiveCurrency(Data("Gold"), 4);
    bag->Bind(m_Stack);  // the stack is made after the scene started
    MoveTo(Child("DeskZone")->GetTransform()->Position());
    m_Player->ChangeState(Player::State::RUN);  // comes to a stop inside the zone
    RunFrames(120);
    EXPECT_TRUE(m_Player->m_IsOnDesk);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(m_Player->GetTransform()->Position(), desk->m_DeskSpot->Position());

    // One row per sellable resource of the planet, in the level's order.
    ASSERT_EQ(bag->m_Currencies.size(), 4u);
    EXPECT_EQ(bag->m_Currencies[0].Get(), Data("Stone"));
    EXPECT_FALSE(bag->IsBagEmpty());
    struct Case {
        float slider;
        int32_t amount;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 6}, Case{1.0f, 10}}) {
        bag->OnSliderChanged(0, c.slider);
        EXPECT_EQ(bag->m_CurrencySellAmounts[0], c.amount) << "slider " << c.slider;
    }
    EXPECT_EQ(bag->m_CurrencySellAmounts[1], 0);  // no metal carried: the row hides

    const int32_t money = m_Stack->GetCurrencyCount(Data("Money"));
    bag->OnSliderChanged(0, 0.5f);
    bag->OnSellButton(0, {});
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), 4);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), money + 6 * 3);
    bag->OnSellEverythingButton({});
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), money + 6 * 3 + 4 * 3 + 4 * 5);
    EXPECT_TRUE(bag->IsBagEmpty());

    // Everything at triple value for a held ticket, without a video.
    m_Stack->GiveCurrency(Data("Gold"), 10);
    m_Stack->GiveCurrency(Data("RVTicket"), 1);
    const int32_t tickets = m_Stack->GetCurrencyCount(Data("RVTicket"));
    EXPECT_TRUE(bag->CanUseRvSell());  // 150 >= 50
    const int32_t before = m_Stack->GetCurrencyCount(Data("Money"));
    bag->OnRVSellEverythingButton({});
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("RVTicket")), tickets - 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), before + 10 * 5 * 3);
    EXPECT_TRUE(m_Log.Contains("RVTicket:SellEverything"));
    m_Stack->GiveCurrency(Data("Stone"), 5);
    EXPECT_FALSE(bag->CanUseRvSell());  // 45 < 50
}

TEST_F(DeskPlayTest, AnUpgradeBoughtWithMoneyATicketOrAVideoRaisesItsLevel) {
    Nuvio::Sdk::Testing::ScriptedAds ads;
    ads.Install();
    Play(2);
    DeskManager* desk = DeskManager::Instance();
    ASSERT_NE(desk, nullptr);
    UpgradeData* stacking = desk->FindUpgrade("Stacking");
    ASSERT_NE(stacking, nullptr);
    std::vector<std::string> heard;
    engine::Subscription listener = desk->onUpgrade.Subscribe(
        [&heard](UpgradeData* _Data, int32_t _Level, float _Value, bool _IsInit) {
            heard.push_back(_Data->m_SaveKey + ":" + std::to_string(_Level) + ":" + std::to_string(_Value) +
                            (_IsInit ? ":init" : ""));
        });

    // A ticket buys one bonus level; the purchased level stays as it was.
    const int32_t level = stacking->GetLevel();
    CurrencyData* tickets = Data("RVTicket");
    m_Stack->SpendCurrency(tickets, m_Stack->GetCurrencyCount(tickets));
    m_Stack->GiveCurrency(tickets, 1);
    desk->OnBonusLevelButton(stacking);
    EXPECT_EQ(stacking->GetLevel(), level);
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("RVTicket")), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "Stacking:" + std::to_string(level) + ":" + std::to_string(stacking->GetValue()));
    EXPECT_EQ(m_Player->m_Stack->m_MaxCapacity, static_cast<int32_t>(stacking->GetValue()));

    // Without a ticket a rewarded video; the level comes with its reward only.
    desk->OnBonusLevelButton(stacking);
    ASSERT_EQ(ads.Rewarded->m_Shows.size(), 1u);
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 1);
    ads.Rewarded->Complete();
    RunFrames(2);
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 2);

    // Money buys the next purchased level at its price.
    const int32_t price = stacking->GetNextPrice();
    m_Stack->GiveCurrency(Data("Money"), price);
    const int32_t money = m_Stack->GetCurrencyCount(Data("Money"));
    ASSERT_TRUE(stacking->CanUpgrade());
    desk->Upgrade(stacking, false);
    EXPECT_EQ(stacking->GetLevel(), level + 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), money - price);
    EXPECT_EQ(heard.back(), "Stacking:" + std::to_string(level + 1) + ":" + std::to_string(stacking->GetValue()));
    Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
}

// The teleporter pair of planet 2.
using TeleporterPlayTest = PlanetEndTest;

TEST_F(TeleporterPlayTest, RepairedTeleportersMoveTheAstronautBothWaysOnceItHasLeftTheOtherPad) {
    Play(2);
    auto* north = Child("TeleporterNorth")->GetComponent<Revivable_Teleporter>();
    auto* south = Child("TeleporterSouth")->GetComponent<Revivable_Teleporter>();
    ASSERT_TRUE(north && south);
    ASSERT_TRUE(north->IsRevived() && south->IsRevived());
    int32_t teleports = 0;
    engine::Subscription a = north->onPlayerTeleportation.Subscribe([&teleports] { ++teleports; });
    engine::Subscription b = south->onPlayerTeleportation.Subscribe([&teleports] { ++teleports; });
    const engine::Vector3 northPad = north->GetTransform()->Position();
    const engine::Vector3 southPad = south->GetTransform()->Position();
    m_Stack->GiveCurrency(Data("Stone"), 20);

    // One repaired: its pad does nothing while its partner is broken.
    ASSERT_TRUE(Pay(north->m_NeedCurrency.Get()));
    EXPECT_TRUE(north->IsRepaired());
    EXPECT_FALSE(north->m_TeleporterActiveContainer->ActiveSelf());
    StopAt(northPad);
    EXPECT_EQ(teleports, 0);
    EXPECT_EQ(m_Player->GetTransform()->Position(), northPad);

    // Both repaired: both light up and stopping on one moves the astronaut to the other.
    ASSERT_TRUE(Pay(south->m_NeedCurrency.Get()));
    EXPECT_TRUE(north->m_TeleporterActiveContainer->ActiveSelf());
    EXPECT_TRUE(south->m_TeleporterActiveContainer->ActiveSelf());
    StopAt(northPad);
    EXPECT_EQ(teleports, 1);
    EXPECT_EQ(m_Player->GetTransform()->Position(), southPad);
    // Stopping again at the arrival does not send the astronaut back.
    StopAt(southPad);
    EXPECT_EQ(m_Player->GetTransform()->Position(), southPad);
    EXPECT_TRUE(south->IsLocked());

    // Once it has left the pad, the way back works.
    MoveTo({4.0f, 0.0f, -3.0f});
    EXPECT_FALSE(south->IsLocked());
    StopAt(southPad);
    EXPECT_EQ(teleports, 2);
    EXPECT_EQ(m_Player->GetTransform()->Position(), northPad);
}

}  // namespace
