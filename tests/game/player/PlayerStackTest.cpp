/*
 * Checks how the stack loads, saves, gives, collects and limits currencies, using a receiver that
 * records its gifts and a source that produces items on demand. Money and tickets are held from
 * creation; a level's resources join once the level is set and LoadStack has run. Give and collect
 * routines then advance as the test steps the runtime, and the results are compared with the
 * receiver, the source and the save. A second fixture adds remote settings, scripted adverts and
 * an advert manager, to see which routine endings arm an interstitial trigger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/ICollectCurrency.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/PlayerUI.h"
#include "monetisation/Ads/AdManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"
#include "support/sdk/ScriptedAds.h"

// A receiver that needs given amounts and records each gift; it may cap what it takes per
// gift (a receiver that refuses part of what it is handed).
class RecordingReceiver : public engine::Behaviour, public INeedCurrency {
public:
    // Amount still needed of each resource. Lookups use operator[], so asking about an unlisted
    // resource adds it with a need of 0 and the answer is that nothing can be given.
    std::map<const CurrencyData*, int32_t> m_Needed;
    // Large enough to act as no limit unless a test lowers it.
    int32_t m_TakeAtMost = 1 << 30;
    // Records what was offered, not what was accepted. With a cap of 3, a gift of 5 is listed as 5
    // while m_Taken grows by 3.
    std::vector<std::pair<std::string, int32_t>> m_Gifts;  // save key, amount handed
    int32_t m_Taken = 0;

    bool CanGiveCurrency() override {
        return std::any_of(m_Needed.begin(), m_Needed.end(), [](const auto& _N) { return _N.second > 0; });
    }
    bool CanGiveCurrency(const CurrencyData* _Data) override { return m_Needed[_Data] > 0; }
    bool CanGiveCurrency(const CurrencyData* _Data, int32_t _Amount) override { return m_Needed[_Data] >= _Amount; }
    int32_t GetCurrencyNeededAmount(const CurrencyData* _Data) override { return m_Needed[_Data]; }
    // Accepts the smallest of the amount offered, the cap and the remaining need, and returns it
    // so the stack can tell how much was refused. Offered 5 with a cap of 3 and a need of 10, it
    // takes 3 and the need drops to 7.
    int32_t GiveCurrency(Currency* _Item, int32_t _Amount) override {
        const CurrencyData* data = _Item ? _Item->m_CurrencyData.Get() : m_LastData;
        m_Gifts.emplace_back(data ? data->m_SaveKey : "?", _Amount);
        int32_t taken = std::min({_Amount, m_TakeAtMost, m_Needed[data]});
        m_Needed[data] -= taken;
        m_Taken += taken;
        // The receiver disposes of the item whether or not it took the full amount. The data
        // pointer was read from it beforehand.
        if (_Item) _Item->Destroy();
        return taken;
    }
    const CurrencyData* m_LastData = nullptr;
};
OUTPOST_REGISTER_COMPONENT(RecordingReceiver)

// A source holding a count of loose items of one resource.
class CountedSource : public engine::Behaviour, public ICollectCurrency {
public:
    CurrencyData* m_Data = nullptr;
    int32_t m_Count = 0;
    bool m_AnswerNull = false;

    std::string GetName() override { return "Pile"; }
    bool HasCurrency() override { return m_Count > 0; }
    Currency* PickCurrency() override {
        // Returns before the count goes down, so the source still claims to have items while
        // handing out none. This is the contradiction the logging test needs.
        if (m_AnswerNull) return nullptr;
        --m_Count;
        auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
        item->m_CurrencyData = m_Data;
        return item;
    }
};
OUTPOST_REGISTER_COMPONENT(CountedSource)

namespace {

using playertest::MakeCurrency;

// Owns the currency data, while the save manager and level are plain pointers that must be
// replaced after a scene reload.
class PlayerStackTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Starting amounts for an empty save: 250 money and 5 tickets. The later totals of 300 and
        // 3 are counted from these.
        m_Save = CreateSaveManager(250, 5);
        m_Money = MakeCurrency("Money", false);
        m_Money->m_IsSoftCurrency = true;
        m_Tickets = MakeCurrency("RVTicket", false);
        m_Tickets->m_IsHardCurrency = true;
        m_Wood = MakeCurrency("Wood");
        m_Wood->m_IsLosable = true;
        m_Gold = MakeCurrency("Gold");
        // Left out of the level's list on purpose, so a loaded stack does not know this resource.
        m_Stranger = MakeCurrency("Crystal");
        m_Level = engine::GameObject::Create("Level")->AddComponent<Level>();
        m_Level->m_LevelCurrencies = {m_Wood.get(), m_Gold.get()};
    }

    // Builds a stack without a level, so it holds only money and tickets. The settings are
    // assigned while the awake batch is open. The divisor sets the size of a gift: the need
    // divided by it.
    PlayerStack* MakeStack(int32_t _Divisor = 5, int32_t _Capacity = 100) {
        engine::AwakeBatch batch;
        auto* stack = engine::GameObject::Create("Stack")->AddComponent<PlayerStack>();
        stack->m_MoneyData = m_Money.get();
        stack->m_RVTicketData = m_Tickets.get();
        stack->m_NbCurrencyGivenMax = _Divisor;
        stack->m_MaxCapacity = _Capacity;
        stack->m_AnimDuration = 0.2f;
        return stack;
    }
    // The level has to be set before LoadStack, which takes the planet's resources from it. Most
    // tests start from this state.
    PlayerStack* LoadedStack(int32_t _Divisor = 5, int32_t _Capacity = 100) {
        PlayerStack* stack = MakeStack(_Divisor, _Capacity);
        stack->m_CurrentLevel = m_Level;
        stack->LoadStack();
        return stack;
    }
    RecordingReceiver* MakeReceiver(std::map<const CurrencyData*, int32_t> _Needed) {
        auto* receiver = engine::GameObject::Create("Receiver")->AddComponent<RecordingReceiver>();
        receiver->m_Needed = std::move(_Needed);
        return receiver;
    }
    // Frames of 1/60 s until no give routine runs (at most 20 s).
    void RunUntilDone(PlayerStack* _Stack, INeedCurrency* _A, INeedCurrency* _B = nullptr) {
        // The frame limit keeps a routine that never finishes from hanging the run; the checks
        // that follow would then fail. With two receivers it waits until neither is being served.
        for (int i = 0; i < 1200 && (_Stack->IsGiving(_A) || (_B && _Stack->IsGiving(_B))); ++i) Rt().Step(1.0 / 60.0);
    }
    static std::vector<int32_t> Amounts(const RecordingReceiver* _R) {
        std::vector<int32_t> out;
        for (const auto& gift : _R->m_Gifts) out.push_back(gift.second);
        return out;
    }

    SaveManager* m_Save = nullptr;
    Level* m_Level = nullptr;
    std::unique_ptr<CurrencyData> m_Money, m_Tickets, m_Wood, m_Gold, m_Stranger;
};

TEST_F(PlayerStackTest, MoneyAndTicketsComeFirstThenThePlanetsResourcesWhenPlayStarts) {
    // Written to the save before the stack exists, so the 12 wood can only appear by being loaded.
    m_Save->SetCurrency("Wood", 12, false, false);
    PlayerStack* stack = MakeStack();
    ASSERT_EQ(stack->GetCurrencyTypes().size(), 2u);
    EXPECT_EQ(stack->GetCurrencyCount(0), 250);  // the save's default money
    EXPECT_EQ(stack->GetCurrencyCount(1), 5);
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), 0);  // not held before play starts

    int32_t loaded = 0;
    engine::Subscription listen = stack->onCurrencyLoaded.Subscribe([&loaded] { ++loaded; });
    stack->m_CurrentLevel = m_Level;
    stack->LoadStack();
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(stack->GetCurrencyTypes().size(), 4u);
    // Index 2 is the first resource of the level, after money at 0 and tickets at 1. Another test
    // reads wood's amount by this index.
    EXPECT_EQ(stack->GetCurrencyTypes()[2].Get(), m_Wood.get());
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), 12);
    EXPECT_EQ(stack->GetBagCurrencyCount(), 12);  // money and tickets are not in the bag
}

TEST_F(PlayerStackTest, EveryChangeIsSavedAtOnceUnderItsFileAndARebuiltStackReadsIt) {
    PlayerStack* stack = LoadedStack();
    int32_t hard = 0, soft = 0, any = 0;
    engine::Subscription h = stack->onHardCurrencyChanged.Subscribe([&hard] { ++hard; });
    engine::Subscription s = stack->onSoftCurrencyChanged.Subscribe([&soft] { ++soft; });
    engine::Subscription a = stack->onCurrencyChanged.Subscribe([&any] { ++any; });
    // Three changes of three kinds: wood raises only the general event, while money and tickets
    // each raise their own event as well.
    stack->GiveCurrency(m_Wood.get(), 7);
    stack->GiveCurrency(m_Money.get(), 50);
    stack->SpendCurrency(m_Tickets.get(), 2);
    EXPECT_EQ(soft, 1);
    EXPECT_EQ(hard, 1);
    EXPECT_EQ(any, 3);
    EXPECT_EQ(m_Save->GetCurrency("Wood", false, false), 7);
    // The two flags passed to the save match the currency's soft and hard marks. Wood has neither,
    // so it is read with both false.
    EXPECT_EQ(m_Save->GetCurrency("Money", true, false), 300);
    EXPECT_EQ(m_Save->GetCurrency("RVTicket", false, true), 3);

    // The scene reloads: a new stack over the same save reads the same amounts.
    UnloadScene();
    // The unloaded scene took the save manager and the level with it, so both are created again.
    // The defaults are the same as before, which means 300 money and 3 tickets must come from the
    // save.
    m_Save = CreateSaveManager(250, 5);
    m_Level = engine::GameObject::Create("Level")->AddComponent<Level>();
    m_Level->m_LevelCurrencies = {m_Wood.get(), m_Gold.get()};
    PlayerStack* again = LoadedStack();
    EXPECT_EQ(again->GetCurrencyCount(m_Wood.get()), 7);
    EXPECT_EQ(again->GetCurrencyCount(m_Money.get()), 300);
    EXPECT_EQ(again->GetCurrencyCount(m_Tickets.get()), 3);
}

TEST_F(PlayerStackTest, AmountsNeverGoBelowZeroAndUnknownTypesAreIgnored) {
    PlayerStack* stack = LoadedStack();
    stack->GiveCurrency(m_Wood.get(), 3);
    // Asking for 10 when 3 are held empties the pile and leaves 0, not -7.
    stack->SpendCurrency(m_Wood.get(), 10);
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), 0);
    stack->GiveCurrency(m_Stranger.get(), 5);
    EXPECT_EQ(stack->GetCurrencyCount(m_Stranger.get()), 0);
    stack->ClearCurrency(m_Money.get());  // money is not losable
    EXPECT_EQ(stack->GetCurrencyCount(m_Money.get()), 250);
}

struct ShareCase {
    const char* name;
    int32_t divisor;
    int32_t needed;
    int32_t carried;
    std::vector<int32_t> shares;
};

// GoogleTest finds this by argument type and uses it to describe a failing case, so it has to stay
// in the same namespace as ShareCase.
void PrintTo(const ShareCase& _Case, std::ostream* _Out) {
    *_Out << _Case.name << ": divisor " << _Case.divisor << ", " << _Case.needed << " needed, " << _Case.carried
          << " carried";
}

class GiveShares : public PlayerStackTest, public testing::WithParamInterface<ShareCase> {};

TEST_P(GiveShares, EachTickHandsTheNeedOverTheDivisorThenOneNearTheEnd) {
    const ShareCase& c = GetParam();
    PlayerStack* stack = LoadedStack(c.divisor);
    stack->GiveCurrency(m_Wood.get(), c.carried);
    RecordingReceiver* receiver = MakeReceiver({{m_Wood.get(), c.needed}});
    // The gift size is fixed when the routine starts: a need of 23 over 5 gives 4, and it stays 4
    // instead of shrinking with the need. Once 4 is more than the remaining need or the amount
    // carried, the gifts drop to single units.
    stack->GiveCurrency(receiver);
    ASSERT_EQ(receiver->m_Gifts.size(), 1u);  // the first tick runs at once
    RunUntilDone(stack, receiver);
    EXPECT_EQ(Amounts(receiver), c.shares);
    int32_t given = 0;
    for (int32_t s : c.shares) given += s;
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), c.carried - given);
    // The save must match the stack after the last gift, so partial payments are not lost.
    EXPECT_EQ(m_Save->GetCurrency("Wood", false, false), c.carried - given);
}

// In the first row five gifts of 4 leave a need of 3, paid in ones. In the third, 100 over 5 gives
// 20, more than the 7 carried, so all go singly. In the last, 5 of 6 wood are paid and the
// remaining one follows alone.
INSTANTIATE_TEST_SUITE_P(
    Table, GiveShares,
    testing::Values(ShareCase{"TwentyInFivesThenOnes", 5, 23, 40, {4, 4, 4, 4, 4, 1, 1, 1}},
                    ShareCase{"FourOverFiveIsZeroSoOnes", 5, 4, 40, {1, 1, 1, 1}},
                    ShareCase{"TheShareIsMoreThanCarried", 5, 100, 7, {1, 1, 1, 1, 1, 1, 1}},
                    ShareCase{"OneGiftCompletesIt", 1, 3, 10, {3}},
                    ShareCase{"StopsWhenTheWoodRunsOut", 2, 10, 6, {5, 1}}),
    [](const testing::TestParamInfo<ShareCase>& _Info) { return std::string(_Info.param.name); });

TEST_F(PlayerStackTest, AReceiverOfTwoResourcesGetsThemInTheStacksOrder) {
    // A divisor of 1 hands over each resource in a single gift, so two entries are enough to show
    // the order. Gold is added first to prove that the order of receiving does not matter.
    PlayerStack* stack = LoadedStack(1);
    stack->GiveCurrency(m_Gold.get(), 2);
    stack->GiveCurrency(m_Wood.get(), 2);
    RecordingReceiver* receiver = MakeReceiver({{m_Gold.get(), 2}, {m_Wood.get(), 2}});
    stack->GiveCurrency(receiver);
    RunUntilDone(stack, receiver);
    ASSERT_EQ(receiver->m_Gifts.size(), 2u);
    EXPECT_EQ(receiver->m_Gifts[0].first, "Wood");  // wood is listed before gold by the level
    EXPECT_EQ(receiver->m_Gifts[1].first, "Gold");
}

TEST_F(PlayerStackTest, WhatTheReceiverRefusesStaysInTheStack) {
    PlayerStack* stack = LoadedStack(2);
    stack->GiveCurrency(m_Wood.get(), 20);
    RecordingReceiver* receiver = MakeReceiver({{m_Wood.get(), 10}});
    receiver->m_TakeAtMost = 3;  // handed 5, takes 3
    // The stack may only deduct what GiveCurrency returns. Deducting the 5 it offered would lose 2
    // wood with each capped gift.
    stack->GiveCurrency(receiver);
    RunUntilDone(stack, receiver);
    EXPECT_EQ(receiver->m_Taken, 10);
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), 10);  // 20 carried, 10 taken, nothing lost
    EXPECT_EQ(m_Save->GetCurrency("Wood", false, false), 10);
}

TEST_F(PlayerStackTest, TwoInterleavedGiveRoutinesNeverTakeTheAmountBelowZero) {
    PlayerStack* stack = LoadedStack(2);
    stack->GiveCurrency(m_Wood.get(), 6);
    int32_t lowest = 6;
    // Watches the amount after each change, since a dip below zero could be hidden by the time
    // both routines are done.
    engine::Subscription watch = stack->onCurrencyChanged.Subscribe(
        [&] { lowest = std::min(lowest, stack->m_CurrencyAmount[2]); });
    RecordingReceiver* a = MakeReceiver({{m_Wood.get(), 8}});
    RecordingReceiver* b = MakeReceiver({{m_Wood.get(), 8}});
    stack->GiveCurrency(a);
    // Both routines would give 8 / 2 = 4 at a time. The first gift to a leaves 2, so b's share has
    // to be checked against what is left now, not against the 6 present when a began.
    stack->GiveCurrency(b);
    RunUntilDone(stack, a, b);
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()), 0);
    EXPECT_EQ(a->m_Taken + b->m_Taken, 6);  // what was carried, no more
}

TEST_F(PlayerStackTest, StoppingAGiveRoutineKeepsWhatWasNotYetHandedOver) {
    PlayerStack* stack = LoadedStack(5);
    stack->GiveCurrency(m_Wood.get(), 40);
    RecordingReceiver* receiver = MakeReceiver({{m_Wood.get(), 100}});
    stack->GiveCurrency(receiver);
    Rt().Step(0.06);
    stack->StopGiveCurrency(receiver);
    EXPECT_FALSE(stack->IsGiving(receiver));
    size_t gifts = receiver->m_Gifts.size();
    Rt().RunFor(1.0);
    EXPECT_EQ(receiver->m_Gifts.size(), gifts);
    // Compares the sum instead of a fixed split, so the check holds however many ticks fit into
    // the 0.06 s.
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood.get()) + receiver->m_Taken, 40);
}

TEST_F(PlayerStackTest, TheCollectRoutineFillsTheBagOneUnitPerTickUpToItsCapacity) {
    PlayerStack* stack = LoadedStack(5, 10);
    stack->GiveCurrency(m_Wood.get(), 7);
    auto* pile = engine::GameObject::Create("Pile")->AddComponent<CountedSource>();
    pile->m_Data = m_Gold.get();
    pile->m_Count = 20;
    stack->CollectCurrency(pile);
    // Two seconds of frames, far more than the three pickups need, so it is the capacity and not
    // the time that stops the routine.
    for (int i = 0; i < 120; ++i) Rt().Step(1.0 / 60.0);
    EXPECT_EQ(stack->GetCurrencyCount(m_Gold.get()), 3);  // 7 wood + 3 gold fill the bag of 10
    EXPECT_EQ(pile->m_Count, 17);
    EXPECT_TRUE(stack->IsMaxCapacity());
    EXPECT_EQ(stack->m_EffectCounter, 1);  // the bag-full text once the source still had some

    // A full bag starts no routine and shows the text again (after its spacing).
    stack->StopCollectCurrency(pile);
    // Waits longer than the half second between bag-full texts; otherwise the second text would be
    // refused and the counter would stay at 1.
    Rt().RunFor(0.6);
    stack->CollectCurrency(pile);
    EXPECT_FALSE(stack->IsCollecting(pile));
    EXPECT_EQ(stack->m_EffectCounter, 2);
}

TEST_F(PlayerStackTest, ASourceThatAnswersNoItemIsLoggedAndItsRoutineEnds) {
    PlayerStack* stack = LoadedStack();
    auto* pile = engine::GameObject::Create("Pile")->AddComponent<CountedSource>();
    pile->m_Data = m_Gold.get();
    pile->m_Count = 3;
    pile->m_AnswerNull = true;
    stack->CollectCurrency(pile);
    // No frame is stepped before this check, so the first pick has to happen inside
    // CollectCurrency itself.
    EXPECT_EQ(m_Log.Count("[PlayerStack] currency picked is null False | Pile (CountedSource) | Pile | True"), 1u);
    EXPECT_EQ(stack->GetCurrencyCount(m_Gold.get()), 0);
}

TEST_F(PlayerStackTest, ALooseItemOfAnUnknownResourceIsLoggedAndDestroyed) {
    PlayerStack* stack = LoadedStack();
    auto* item = engine::GameObject::Create("Shard")->AddComponent<Currency>();
    item->m_CurrencyData = m_Stranger.get();
    // The reference reads as false once the item is destroyed, which lets the test check this
    // without touching a dead object.
    engine::Ref<Currency> ref = item;
    stack->CollectCurrency(item, true);
    EXPECT_EQ(m_Log.Count("[PlayerStack] Unknown currency collected : Shard"), 1u);
    EXPECT_FALSE(ref);
}

TEST_F(PlayerStackTest, ACollectedItemCountsAtOnceAndFliesToTheStackBeforeItGoes) {
    PlayerStack* stack = LoadedStack();
    stack->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* item = engine::GameObject::Create("Nugget")->AddComponent<Currency>();
    item->m_CurrencyData = m_Gold.get();
    item->GetTransform()->SetPosition({4.0f, 0.0f, 0.0f});
    engine::Ref<Currency> ref = item;
    stack->CollectCurrency(item, false);
    // The count and the save are updated before any frame runs. Unloading the scene during the
    // flight therefore costs no resource.
    EXPECT_EQ(stack->GetCurrencyCount(m_Gold.get()), 1);
    EXPECT_EQ(m_Save->GetCurrency("Gold", false, false), 1);
    Rt().Step(0.1);  // halfway through its 0.2 s flight
    ASSERT_TRUE(ref);
    EXPECT_LT(ref->GetTransform()->Position().x, 4.0f);
    Rt().RunFor(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(PlayerStackTest, BagFullTextsAreSpacedByHalfASecondAndAlternate) {
    PlayerStack* stack = LoadedStack();
    stack->PlayBagFullEffect();
    Rt().RunFor(0.3);
    stack->PlayBagFullEffect();
    EXPECT_EQ(stack->m_EffectCounter, 1);  // 0.3 s later: refused
    Rt().RunFor(0.3);
    // Only 0.3 s after the refused call but 0.6 s after the one that played. A refusal must not
    // restart the waiting time, or this call would be refused too.
    stack->PlayBagFullEffect();
    EXPECT_EQ(stack->m_EffectCounter, 2);  // 0.6 s after the first: the second text
}

TEST_F(PlayerStackTest, InfiniteStackingLiftsTheCapacityAndAPermanentOneOutlivesTheTimedBonus) {
    PlayerStack* stack = LoadedStack(5, 10);
    // Giving an amount directly is not held back by the capacity, so 15 fit into a bag of 10 and
    // the space left becomes 10 - 15 = -5.
    stack->GiveCurrency(m_Wood.get(), 15);
    EXPECT_TRUE(stack->IsMaxCapacity());
    EXPECT_EQ(stack->GetSpaceLeft(), -5);

    stack->SetInfiniteStacking(true, false);
    EXPECT_FALSE(stack->IsMaxCapacity());
    EXPECT_EQ(stack->GetSpaceLeft(), -5);  // capacity minus count whatever the mode
    stack->SetInfiniteStacking(false, false);
    EXPECT_TRUE(stack->IsMaxCapacity());

    stack->SetInfiniteStacking(true, true);
    // Ending the timed bonus passes false for both flags and must not clear the permanent one. The
    // bag percentage still uses the real capacity: 15 / 10 = 1.5.
    stack->SetInfiniteStacking(false, false);  // the timed bonus ends
    EXPECT_TRUE(stack->IsInfiniteStacking());
    EXPECT_FLOAT_EQ(stack->GetBagPercent(), 1.5f);
}


// The two interstitial triggers the stack arms, through the advert manager in its safeguard.
class PlayerStackTriggerTest : public PlayerStackTest {
protected:
    // The order matters: the remote settings are filled in before Init, and the scripted adverts
    // are installed before the advert manager is created.
    void SetUp() override {
        PlayerStackTest::SetUp();
        Data::RemoteConfigData::SetInsideEditor(true);
        m_Remote = std::make_unique<Data::RemoteConfigData>();
        m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[1]})";
        // Long enough that the safeguard does not run out by itself during a test, so a change of
        // state comes from a trigger.
        m_Remote->interstitialSafeGuardCooldown = 600;
        m_Remote->interstitialTriggersConfig = R"({"resourcesCollected":true,"resourcesDropped":true})";
        m_Remote->Init();
        m_Save->FirstLaunchDateTime();
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json::object());
        m_Ads.Install();
        m_Manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Rt().Step(0.02);
        // Sends the phase event directly, with the old phase first and the new one second, because
        // this fixture drives no state machine.
        FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME);
        // Fifteen steps of 0.1 s make 1.5 s, which outlasts the configured first cooldown of 1.
        for (int i = 0; i < 15; ++i) Rt().Step(0.1);  // the first cooldown runs out: safeguard
    }
    // Removes the adverts and the remote settings, which are set through static calls, so the next
    // test does not inherit them. The base fixture is torn down last.
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        Data::RemoteConfigData::ResetInstance();
        Data::RemoteConfigData::SetInsideEditor(false);
        PlayerStackTest::TearDown();
    }
    // Both parts are needed: the state shows that some trigger was armed, the placement shows
    // which one.
    bool Armed(const std::string& _Trigger) const {
        return m_Manager->CooldownState() == AdManager::InterCooldownState::Alert && m_Manager->InterPlacementId() == _Trigger;
    }

    Nuvio::Sdk::Testing::ScriptedAds m_Ads;
    std::unique_ptr<Data::RemoteConfigData> m_Remote;
    AdManager* m_Manager = nullptr;
};

TEST_F(PlayerStackTriggerTest, PayingAndStoppingBeforeTheNeedIsMetArmsTheDroppedTrigger) {
    ASSERT_EQ(m_Manager->CooldownState(), AdManager::InterCooldownState::Safeguard);
    PlayerStack* stack = LoadedStack(5);
    stack->GiveCurrency(m_Wood.get(), 40);
    RecordingReceiver* receiver = MakeReceiver({{m_Wood.get(), 100}});
    stack->GiveCurrency(receiver);
    Rt().Step(0.06);
    EXPECT_FALSE(Armed("ResourcesDroppedISTrigger"));  // still paying
    // The need of 100 is more than the 40 carried, so the receiver can't be satisfied and the stop
    // counts as leaving early.
    stack->StopGiveCurrency(receiver);
    EXPECT_TRUE(Armed("ResourcesDroppedISTrigger"));
}

TEST_F(PlayerStackTriggerTest, CompletingTheNeedArmsNothing) {
    PlayerStack* stack = LoadedStack(5);
    stack->GiveCurrency(m_Wood.get(), 40);
    RecordingReceiver* receiver = MakeReceiver({{m_Wood.get(), 10}});
    stack->GiveCurrency(receiver);
    RunUntilDone(stack, receiver);
    EXPECT_EQ(receiver->m_Taken, 10);
    // The need of 10 is met in five gifts of 2, so the routine ends by itself. The manager still
    // being in its safeguard shows that neither trigger was armed.
    EXPECT_EQ(m_Manager->CooldownState(), AdManager::InterCooldownState::Safeguard);
}

TEST_F(PlayerStackTriggerTest, TheCollectedTriggerWaitsForTheLastCollectRoutine) {
    // A capacity of 100 is more than the 52 items in both piles, so a full bag can't end either
    // routine and affect the result.
    PlayerStack* stack = LoadedStack(5, 100);
    auto* a = engine::GameObject::Create("PileA")->AddComponent<CountedSource>();
    a->m_Data = m_Gold.get();
    a->m_Count = 2;
    auto* b = engine::GameObject::Create("PileB")->AddComponent<CountedSource>();
    b->m_Data = m_Gold.get();
    b->m_Count = 50;
    stack->CollectCurrency(a);
    stack->CollectCurrency(b);
    for (int i = 0; i < 20; ++i) Rt().Step(1.0 / 60.0);
    stack->StopCollectCurrency(a);  // emptied, but another routine still runs
    EXPECT_FALSE(Armed("ResourcesCollectedISTrigger"));
    // With no collect routine left, this stop is the one that arms the trigger, even though the
    // second pile was not emptied.
    stack->StopCollectCurrency(b);
    EXPECT_TRUE(Armed("ResourcesCollectedISTrigger"));
}

}  // namespace
