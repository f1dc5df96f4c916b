/*
 * Drives the collecting, selling, upgrading and delivery goal steps through a small two-step level
 * and checks how each one starts, updates its text, shows its sell prompts, ends and pays out. A
 * test configures its step through a callback given to StartLevel, then changes the stack or
 * raises events on a world object and reads the panel, the hints and two event counters. The
 * player and stack live through a whole test while the level is rebuilt, so the items held and the
 * goals saved carry over from one StartLevel to the next. Step names therefore matter: one the
 * save already has as reached is not played again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "game/missions/MissionFixture.h"
#include "gameplay/missions/GoalReward.h"
#include "gameplay/missions/GoalStep_Collect.h"
#include "gameplay/missions/GoalStep_UpgradeExtractor.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/HUB.h"
#include "ui/Pulse.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"

namespace {

using outpost::missiontest::MissionTest;

// The mission panel and sequencer with a real astronaut stack (wood, stone and money of the
// game's resources, 20 places), the HUD's sell hint, and one step of a kind under test
// followed by a plain last step, so that the end of the first is seen as the next begins.
class CollectStepTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Tunables({{"PULSING_VFX_MISSIONS_UI", false}, {"REWARD_MISSION_COMPLETED", true}, {"CLAIM_REWARD_ON_OFF", false},
                  {"ENABLE_OLD_BAG_SYSTEM", false}});
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        m_Stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
        m_Money = engine::Resources::Load<CurrencyData>("Currencies/Money");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use these three pointers without checking them.
        ASSERT_TRUE(m_Wood && m_Stone && m_Money);
        engine::GameObject* hud = engine::GameObject::Create("ProgressionView");
        m_SellHint = engine::GameObject::Create("SellHint", hud->GetTransform());
        m_Hud = hud->AddComponent<ProgressionView>();
        m_Hud->m_RightTutoSell = m_SellHint;
        // The hint starts hidden, so a test that finds it active knows that a step turned it on.
        m_SellHint->SetActive(false);
        {
            engine::AwakeBatch batch;
            engine::GameObject* desk = engine::GameObject::Create("DeskView");
            m_SellArrow = engine::GameObject::Create("SellArrow", desk->GetTransform())->AddComponent<Pulse>();
            desk->AddComponent<DeskView>()->m_SellArrow = m_SellArrow;
        }
        // The error count starts from zero after the set-up, so a test can expect an exact number
        // of content errors from its own step.
        engine::ContentLog::ResetErrorCount();
    }

    // A new level named "Planet" (as after a reload) whose first step `_Make` adds.
    template <class T>
    T* StartLevel(const std::string& _Name, const std::function<void(T*)>& _Set) {
        // The name becomes both the step's object name and the key that ExpectDoneOnce looks up in
        // the save. Reload passes m_Name itself, which makes this a harmless self-assignment.
        m_Name = _Name;
        // The old listeners go before the old level is destroyed, so nothing its step raises on
        // the way out can reach the counters.
        m_EndSub.Unsubscribe();
        m_SkipSub.Unsubscribe();
        if (m_Level) {
            // A frame runs between the destruction and the rebuild, as the new level's root takes
            // the same name as the old one.
            engine::Object::Destroy(m_Level->GetGameObject());
            Frames(1);
        }
        {
            engine::AwakeBatch batch;
            engine::GameObject* root = engine::GameObject::Create("Planet");
            m_Level = root->AddComponent<Level>();
            m_Level->m_LevelCurrencies = {m_Wood, m_Stone};
            m_Step = engine::GameObject::Create(_Name, root->GetTransform())->AddComponent<T>();
            // This is only a default text: _Set runs later and may replace it, as the sell,
            // upgrade, food, extractor and hub tests do.
            m_Step->m_LocaKey = "Collect %v/%v %i";
            auto* reward = m_Step->GetGameObject()->template AddComponent<GoalReward_Resources>();
            reward->m_ResourceReward = m_Stone;
            // The amount must agree with the 3 that ExpectDoneOnce adds to the stone held before.
            reward->m_Amount = 3;
            m_Step->m_Reward = reward;
            m_Last = engine::GameObject::Create("Last", root->GetTransform())->AddComponent<outpost::missiontest::TestStep>();
            m_Level->m_GoalSteps = {engine::Ref<GoalStep>(m_Step), engine::Ref<GoalStep>(m_Last)};
            // The player and stack are created by the first call only. Until then m_Stack is null,
            // so a test that wants to fill the bag before its real step first starts a throwaway
            // one.
            if (!m_Player) {
                m_Player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
                m_Stack = engine::GameObject::Create("Stack", m_Player->GetTransform())->AddComponent<PlayerStack>();
                m_Stack->m_MoneyData = m_Money;
                // The tests' arithmetic rests on this capacity: the filler amounts and the
                // expressions that fill the bag to 20 must change with it.
                m_Stack->m_MaxCapacity = 20;
            }
        }
        // The stack outlives the level, so it has to be pointed at the new one, the old one having
        // been destroyed. LoadStack then takes the contents from the save, which is what makes
        // Reload resemble a relaunch.
        m_Stack->m_CurrentLevel = m_Level;
        m_Stack->LoadStack();
        m_Player->m_Stack = m_Stack;
        m_Player->m_MoneyData = m_Money;
        // The settings go in before CheckGoals starts the step, so a step that is already
        // satisfied is judged on its final amounts. The cast is sound because m_Step was created
        // as a T above.
        _Set(static_cast<T*>(m_Step));
        // Counters are cleared and listeners attached before CheckGoals, since a step can end
        // inside that call. Attached later, they would miss an instant completion and m_Ended
        // would stay 0.
        m_Ended = 0;
        m_Skipped = 0;
        m_EndSub = m_Step->onStepEnded.Subscribe([this](GoalStep*) { ++m_Ended; });
        m_SkipSub = m_Step->onStepNotInstantSkipped.Subscribe([this](GoalStep*) { ++m_Skipped; });
        m_Level->CheckGoals();
        return static_cast<T*>(m_Step);
    }
    // The level destroyed and loaded again from the save, as on a relaunch.
    template <class T>
    T* Reload(const std::function<void(T*)>& _Set) {
        return StartLevel<T>(m_Name, _Set);
    }
    std::string Text() const { return m_Panel->m_GoalText->GetText(); }
    bool SellHint() const { return m_SellHint->ActiveSelf(); }
    bool SellArrow() const { return m_SellArrow->GetGameObject()->ActiveSelf(); }
    int32_t Carried(CurrencyData* _Data) const { return m_Stack->GetCurrencyCount(_Data); }
    // Ended once, saved, rewarded with its 3 stone (flown in: a few frames), and the next begun.
    void ExpectDoneOnce(int32_t _StoneBefore) {
        // The end, the save and the move to the next step are checked before any frame runs, so
        // they must happen within the call that completed the step. Only the reward is given time
        // to arrive.
        EXPECT_EQ(m_Ended, 1);
        EXPECT_TRUE(m_Save->IsGoalReached(m_Name));
        EXPECT_EQ(Current(), "Last");
        Frames(120);
        EXPECT_EQ(Carried(m_Stone), _StoneBefore + 3);
    }

    CurrencyData* m_Wood = nullptr;
    CurrencyData* m_Stone = nullptr;
    CurrencyData* m_Money = nullptr;
    ProgressionView* m_Hud = nullptr;
    Pulse* m_SellArrow = nullptr;
    engine::GameObject* m_SellHint = nullptr;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    // Held as the base type because each test starts its own kind of step; StartLevel returns the
    // concrete type to tests that need its fields.
    GoalStep* m_Step = nullptr;
    outpost::missiontest::TestStep* m_Last = nullptr;
    std::string m_Name;
    int m_Ended = 0;
    // For the collect, unique item and upgrade steps this is 1 when the step had to be played and
    // 0 when it was complete at its start. The hub step leaves it at 0 although it is played, so 0
    // alone does not prove an instant completion.
    int m_Skipped = 0;
    engine::Subscription m_EndSub;
    engine::Subscription m_SkipSub;
};

TEST_F(CollectStepTest, CollectFollowsTheStackToItsAmountAndAsksToSellWhileTheBagIsTooFull) {
    struct Case {
        const char* name;
        int32_t carried;  // wood at the start
        int32_t filler;   // stone taking room in the bag
        bool goalOnly;
        const char* firstText;
        bool firstHint;
        bool instant;
    };
    const Case cases[] = {
        {"Instant", 10, 0, false, "", false, true},
        {"Room", 4, 0, false, "Collect 4/10 <sprite name=\"Wood\">", false, false},
        {"GoalOnly", 4, 0, true, "Collect 10/%v <sprite name=\"Wood\">", false, false},
        // 4 + 13 of 20 places: 3 left for the 6 still missing.
        {"BagTooFull", 4, 13, false, "Sell first 4/10 <sprite name=\"Wood\">", true, false},
    };
    // Each case has its own pair of step names, so that a goal reached in one case does not count
    // as reached in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass there is no stack yet; the "Before" step creates it.
        if (m_Stack) m_Stack->ResetStack();
        StartLevel<GoalStep_CollectCurrency>(std::string("Before") + c.name, [](GoalStep_CollectCurrency* _S) { _S->m_Amount = 0; });
        // The bag is emptied again after the throwaway step, so that the case starts from exactly
        // its own wood and stone.
        m_Stack->ResetStack();
        m_Stack->GiveCurrency(m_Wood, c.carried);
        m_Stack->GiveCurrency(m_Stone, c.filler);
        StartLevel<GoalStep_CollectCurrency>(c.name, [&](GoalStep_CollectCurrency* _S) {
            _S->m_CurrencyData = m_Wood;
            _S->m_Amount = 10;
            _S->m_DisplayGoalOnly = c.goalOnly;
            _S->m_SellLocaKey = "Sell first %v/%v %i";
            _S->m_SkipPanCam = true;
        });
        // With 10 of 10 wood the step ends inside StartLevel, so there is no text to follow. The
        // reward is all the stone there is: 0 + 3.
        if (c.instant) {
            EXPECT_EQ(m_Skipped, 0);
            EXPECT_FALSE(SellHint());
            ExpectDoneOnce(c.filler);
            continue;
        }
        EXPECT_EQ(m_Skipped, 1);
        EXPECT_EQ(Text(), c.firstText);
        EXPECT_EQ(SellHint(), c.firstHint);
        EXPECT_EQ(Current(), m_Name);
        if (c.filler > 0) {
            // Without the 13 stone, 4 of 20 places are used and the 16 left are enough for the 6
            // wood missing, so the sell request goes away.
            m_Stack->SpendCurrency(m_Stone, c.filler);  // sold: the next change restores the text
            EXPECT_EQ(Text(), "Collect 4/10 <sprite name=\"Wood\">");
            EXPECT_FALSE(SellHint());
        }
        m_Stack->GiveCurrency(m_Stone, 1);  // another resource: still counting
        EXPECT_EQ(m_Ended, 0);
        // The wood goes from 4 to 9, one short of the amount; the 3 that follow take it to 12,
        // which must end the step although it never held exactly 10.
        m_Stack->GiveCurrency(m_Wood, 5);
        EXPECT_EQ(m_Ended, 0);
        m_Stack->GiveCurrency(m_Wood, 3);  // past the amount
        m_Stack->GiveCurrency(m_Wood, 1);  // a change after the end changes nothing
        // The one stone given above is the starting count, so 4 are expected once the reward is
        // in.
        ExpectDoneOnce(1);
    }
}

TEST_F(CollectStepTest, ReachingTheAmountWithAFullBagStillEndsTheStep) {
    // This step only brings the stack into being, so that the bag can be filled before the step
    // under test starts.
    StartLevel<GoalStep_CollectCurrency>("Warm", [](GoalStep_CollectCurrency*) {});
    m_Stack->GiveCurrency(m_Stone, 15);
    StartLevel<GoalStep_CollectCurrency>("Full", [&](GoalStep_CollectCurrency* _S) {
        _S->m_CurrencyData = m_Wood;
        _S->m_Amount = 5;
        _S->m_SellLocaKey = "Sell first";
        _S->m_SkipPanCam = true;
    });
    // 15 stone and 4 wood leave one place for the one wood missing. The next unit fills the bag
    // and reaches the amount together, and the end must win over the request to sell.
    m_Stack->GiveCurrency(m_Wood, 4);
    EXPECT_EQ(m_Ended, 0);
    m_Stack->GiveCurrency(m_Wood, 1);  // 20 of 20 places
    EXPECT_EQ(m_Ended, 1);
    EXPECT_FALSE(SellHint());
}

TEST_F(CollectStepTest, ACollectStepReloadedMidWayResumesFromWhatTheSaveCarries) {
    auto set = [this](GoalStep_CollectCurrency* _S) {
        _S->m_CurrencyData = m_Wood;
        _S->m_Amount = 10;
    };
    StartLevel<GoalStep_CollectCurrency>("Gather", set);
    m_Stack->GiveCurrency(m_Wood, 6);
    EXPECT_EQ(Text(), "Collect 6/10 <sprite name=\"Wood\">");
    // No wood is given again here, so the 6 shown afterwards can only come from what LoadStack
    // read back.
    Reload<GoalStep_CollectCurrency>(set);
    EXPECT_EQ(Current(), m_Name);
    EXPECT_EQ(Text(), "Collect 6/10 <sprite name=\"Wood\">");
    m_Stack->GiveCurrency(m_Wood, 4);
    ExpectDoneOnce(0);
    Reload<GoalStep_CollectCurrency>(set);  // reached: never played again
    EXPECT_EQ(Current(), "Last");
    // StartLevel cleared the counter, so 0 means that the reached step did not end a second time
    // and so did not pay its reward twice.
    EXPECT_EQ(m_Ended, 0);
}

TEST_F(CollectStepTest, TheUniqueItemStepEndsOnThatItemOnlyAndSurvivesAReload) {
    // All the items share the wood data, so the step has to tell them apart by the object itself
    // and not by its currency. They are created outside the level's root and so survive its
    // reload.
    auto makeItem = [this](const std::string& _Name) {
        auto* item = engine::GameObject::Create(_Name)->AddComponent<Currency>();
        item->m_CurrencyData = m_Wood;
        return item;
    };
    Currency* target = makeItem("Crate");
    Currency* other = makeItem("Log");
    auto set = [&target](GoalStep_CollectUniqueCurrency* _S) { _S->m_TargetCurrency = target; };
    StartLevel<GoalStep_CollectUniqueCurrency>("Crate", set);
    EXPECT_EQ(Text(), "Collect 0/1 <sprite name=\"Wood\">");
    EXPECT_EQ(m_Skipped, 1);
    other->Collect();
    EXPECT_EQ(m_Ended, 0);
    Reload<GoalStep_CollectUniqueCurrency>(set);
    EXPECT_EQ(Current(), m_Name);
    target->Collect();
    ExpectDoneOnce(0);

    // An item taken before its step began completes it at once.
    Currency* taken = makeItem("Taken");
    taken->Collect();
    StartLevel<GoalStep_CollectUniqueCurrency>("Taken", [&taken](GoalStep_CollectUniqueCurrency* _S) { _S->m_TargetCurrency = taken; });
    EXPECT_EQ(m_Skipped, 0);
    EXPECT_EQ(m_Ended, 1);
}

TEST_F(CollectStepTest, TheSellStepFollowsTheMoneyHeldAndShowsTheSellHintWhileItRuns) {
    struct Case {
        const char* name;
        int32_t money;
        bool instant;
    };
    auto set = [this](GoalStep_SellResources* _S) {
        _S->m_MoneyData = m_Money;
        _S->m_MoneyGoal = 100;
        _S->m_LocaKey = "Earn %v/%v %i";
    };
    // The first case earns up to the goal, 20 + 50 + 30 = 100, and the second begins above it. The
    // stack is not reset between them.
    for (const Case& c : {Case{"Earning", 20, false}, Case{"AlreadyRich", 150, true}}) {
        SCOPED_TRACE(c.name);
        StartLevel<GoalStep_SellResources>(std::string("Before") + c.name, [](GoalStep_SellResources*) {});
        // Giving the difference sets the money to the case's exact figure: the second pass starts
        // from the 100 left by the first and adds 50 to hold 150.
        m_Stack->GiveCurrency(m_Money, c.money - Carried(m_Money));  // the stack saves the money
        // Rewards from earlier steps stay in the bag, so the stone is counted here instead of
        // being taken as 0.
        const int32_t stone = Carried(m_Stone);
        StartLevel<GoalStep_SellResources>(c.name, set);
        if (c.instant) {
            EXPECT_FALSE(SellHint());
            EXPECT_FALSE(SellArrow());
            ExpectDoneOnce(stone);
            continue;
        }
        EXPECT_EQ(Text(), "Earn 20/100 <sprite name=\"Money\">");
        EXPECT_TRUE(SellHint());
        EXPECT_TRUE(SellArrow());  // the desk's sell arrow too
        m_Stack->GiveCurrency(m_Money, 50);
        EXPECT_EQ(Text(), "Earn 70/100 <sprite name=\"Money\">");
        Reload<GoalStep_SellResources>(set);  // the money is saved: the count goes on from it
        EXPECT_EQ(Text(), "Earn 70/100 <sprite name=\"Money\">");
        m_Stack->GiveCurrency(m_Money, 30);
        EXPECT_FALSE(SellHint());
        EXPECT_FALSE(SellArrow());
        ExpectDoneOnce(stone);
    }
}

TEST_F(CollectStepTest, AStepWithoutItsElementIsAContentErrorAndIsSkipped) {
    // The extractor is left unset on purpose: one error must be logged and the step must end, so
    // that the mission sequence is not stuck on it.
    StartLevel<GoalStep_CollectFromExtractor>("NoExtractor", [](GoalStep_CollectFromExtractor*) {});
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(Current(), "Last");
}

TEST_F(CollectStepTest, TheUpgradeStepEndsOnlyOnAnUpgradeThatReachesItsLevelAndSurvivesAReload) {
    LevelUpgradeData progression;
    progression.SetName("Extractor_Wood");
    progression.m_SaveKey = "Extractor_Wood";
    progression.m_UnlockedAtStart = true;
    // There are more steps than the level 2 asked for, so the progression does not run out before
    // the goal.
    progression.m_Steps.resize(4);
    GenerateCurrency* extractor = nullptr;
    {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("WoodExtractor");
        extractor = go->AddComponent<GenerateCurrency>();
        extractor->m_CurrencyData = m_Wood;
        extractor->m_UpgradeData = &progression;
        extractor->m_UpgradeData_AB = &progression;
    }
    Frames(1);
    auto set = [&extractor](GoalStep_UpgradeExtractor* _S) {
        _S->m_Extractor = extractor;
        _S->m_UpgradeLevel = 2;
        _S->m_LocaKey = "Upgrade %i to %v";
    };
    StartLevel<GoalStep_UpgradeExtractor>("Upgrade", set);
    EXPECT_EQ(Text(), "Upgrade <sprite name=\"Wood\"> to 2");
    EXPECT_EQ(m_Skipped, 1);
    extractor->Upgrade();  // level 1
    EXPECT_EQ(m_Ended, 0);
    Reload<GoalStep_UpgradeExtractor>(set);
    EXPECT_EQ(Current(), m_Name);
    // The event alone must not end the step: what counts is the level the extractor has when the
    // event arrives, here 1 of the 2 needed.
    extractor->onUpgrade.Invoke();  // a path that tells before it upgrades: still level 1
    EXPECT_EQ(m_Ended, 0);
    extractor->Upgrade();  // level 2
    ExpectDoneOnce(0);

    // Already at the level: done at once.
    StartLevel<GoalStep_UpgradeExtractor>("Upgraded", set);
    EXPECT_EQ(m_Skipped, 0);
    EXPECT_EQ(m_Ended, 1);
    // The extractor points at the local progression, so it is destroyed, and a frame run, before
    // that variable goes out of scope.
    engine::Object::Destroy(extractor->GetGameObject());
    Frames(1);
}

TEST_F(CollectStepTest, TheFoodStepCountsTheDeliveriesFromZeroAndAgainAfterAReload) {
    FoodDepot* depot = nullptr;
    {
        engine::AwakeBatch batch;
        depot = engine::GameObject::Create("FoodDepot")->AddComponent<FoodDepot>();
    }
    Frames(1);
    auto set = [](GoalStep_DropFoodAtFoodDepot* _S) {
        _S->m_Amount = 3;
        _S->m_LocaKey = "Bring %v food";
        _S->m_SkipPanCam = true;
    };
    StartLevel<GoalStep_DropFoodAtFoodDepot>("Food", set);
    EXPECT_EQ(Text(), "Bring 3 food");
    // Raising the event stands for one delivery. Two are made before the reload, so a count that
    // was kept would end the step on the first one after it, at 2 + 1 = 3.
    depot->onFoodAdded.Invoke();
    depot->onFoodAdded.Invoke();
    EXPECT_EQ(m_Ended, 0);
    // The deliveries are counted in memory: after a relaunch they start again.
    auto* step = Reload<GoalStep_DropFoodAtFoodDepot>(set);
    EXPECT_EQ(step->m_AmountDropped, 0);
    depot->onFoodAdded.Invoke();
    depot->onFoodAdded.Invoke();
    EXPECT_EQ(m_Ended, 0);
    depot->onFoodAdded.Invoke();  // exactly the amount
    ExpectDoneOnce(0);

    // A depot that already holds the amount completes it at once.
    depot->m_FoodStocked = 3;
    StartLevel<GoalStep_DropFoodAtFoodDepot>("Stocked", set);
    EXPECT_EQ(m_Skipped, 0);
    EXPECT_EQ(m_Ended, 1);
}

TEST_F(CollectStepTest, TheExtractorStepEndsOnTheFirstUnitTakenEvenWithAFullBag) {
    GenerateCurrency* extractor = nullptr;
    {
        engine::AwakeBatch batch;
        extractor = engine::GameObject::Create("WoodExtractor")->AddComponent<GenerateCurrency>();
        extractor->m_CurrencyData = m_Wood;
    }
    Frames(1);
    StartLevel<GoalStep_CollectFromExtractor>("Warm", [](GoalStep_CollectFromExtractor*) {});
    // Fills whatever room is left, however much the bag already holds, so the step starts with no
    // free place.
    m_Stack->GiveCurrency(m_Stone, 20 - m_Stack->GetBagCurrencyCount());
    auto set = [&extractor](GoalStep_CollectFromExtractor* _S) {
        _S->m_Extractor = extractor;
        _S->m_LocaKey = "Take %i";
        _S->m_SellLocaKey = "Sell, then take %i";
    };
    StartLevel<GoalStep_CollectFromExtractor>("Take", set);
    EXPECT_EQ(Text(), "Sell, then take <sprite name=\"Wood\">");
    EXPECT_TRUE(SellHint());
    // One free place is enough for this step, as it waits for a single unit; filling that place
    // again must bring the hint back.
    m_Stack->SpendCurrency(m_Stone, 1);
    EXPECT_EQ(Text(), "Take <sprite name=\"Wood\">");
    EXPECT_FALSE(SellHint());
    m_Stack->GiveCurrency(m_Stone, 1);
    EXPECT_TRUE(SellHint());
    Reload<GoalStep_CollectFromExtractor>(set);
    EXPECT_EQ(Current(), m_Name);
    const int32_t stone = Carried(m_Stone);
    extractor->onPickCurrency.Invoke();
    EXPECT_FALSE(SellHint());
    // The bag is still full here, so the 3 stone of the reward are expected on top of its capacity
    // and must not be dropped.
    ExpectDoneOnce(stone);
}

TEST_F(CollectStepTest, TheHubStepEndsOnTheFirstUnitTakenFromTheHubAndSurvivesAReload) {
    HUB* hub = nullptr;
    {
        engine::AwakeBatch batch;
        hub = engine::GameObject::Create("HUB")->AddComponent<HUB>();
    }
    Frames(1);
    // The step is given no hub, unlike the extractor steps, which are handed theirs; the test's
    // HUB object exists before the step starts.
    auto set = [](GoalStep_CollectFromHUB* _S) {
        _S->m_LocaKey = "Take from the HUB";
        _S->m_SellLocaKey = "Sell, then take from the HUB";
        _S->m_SkipPanCam = true;
    };
    StartLevel<GoalStep_CollectFromHUB>("Hub", set);
    EXPECT_EQ(Text(), "Take from the HUB");
    EXPECT_EQ(m_Skipped, 0);  // always played: never an instant completion
    m_Stack->GiveCurrency(m_Stone, 20 - m_Stack->GetBagCurrencyCount());
    EXPECT_EQ(Text(), "Sell, then take from the HUB");
    EXPECT_TRUE(SellHint());
    // The bag is full when the step restarts, so the sell text has to be chosen at the start and
    // not only when the stack changes.
    Reload<GoalStep_CollectFromHUB>(set);
    EXPECT_EQ(Text(), "Sell, then take from the HUB");
    const int32_t stone = Carried(m_Stone);
    hub->onCurrencyCollected.Invoke();  // taken even with the bag full
    EXPECT_FALSE(SellHint());
    ExpectDoneOnce(stone);
}

}  // namespace
