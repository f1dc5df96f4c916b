/*
 * Checks how a paid upgrade raises a machine's level, refreshes the machine and floats its texts,
 * and how UpgradeWatch follows the player's resource events. Two tests press the upgrade path of
 * real machines or call MachineUpgrade::Apply on a bare component, then step time and read which
 * effects appeared. NewTexts ties these together: it remembers the effects already reported, so
 * each call consumes what it returns and the order of calls matters. The watch tests fire the
 * stack's events by hand and count the callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "framework/Localisation/LocaManager.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/MachineUpgrade.h"
#include "ui/World/TextEffect.h"

using F = LevelUpgrade;

namespace {

// Has no upgrade code of its own, so what Apply does to it comes from the arguments passed to
// Apply.
class BareMachine : public engine::Behaviour {};

// Machines with a two-step progression priced 10 gold, the game's upgrade text template, and
// a localisation table that knows one key.
class MachineUpgradeTest : public production::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        {
            // The batch holds back waking until its scope closes, so the component wakes with its
            // table already filled.
            engine::AwakeBatch batch;
            auto* loca = engine::GameObject::Create("LocaManager")->AddComponent<LocaManager>();
            loca->m_Initialized = true;
            loca->m_LocaDic.emplace("UPGRADE_STORE", "Bigger store!");
        }
        m_TextEffect = engine::TemplateRef<TextEffect>(engine::Resources::Load<engine::Template>("Templates/World/UpgradeTextEffect"));
        ASSERT_TRUE(m_TextEffect);
    }

    // The first level gives 10 at no cost and the second gives 20 for 10 gold. A machine that
    // upgrades once therefore reads 20, which is the capacity the paid upgrade test expects.
    LevelUpgradeData* Progression(const std::string& _Key, LevelUpgrade _Kind, bool _Unlocked = true) {
        return MakeProgression(_Key, {{{{_Kind, 10.0f}}, 0}, {{{_Kind, 20.0f}}, 10}}, _Unlocked);
    }

    // The texts of the upgrade effects floated since the last call, in the order they appeared.
    std::vector<std::string> NewTexts() {
        std::vector<std::string> texts;
        for (TextEffect* effect : engine::Object::FindObjectsOfType<TextEffect>(true)) {
            // insert reports false for an effect whose id is already in m_Seen, so effects still
            // floating from an earlier call are skipped. Calling the method and ignoring the
            // result is how the tests discard old texts.
            if (!m_Seen.insert(effect->GetInstanceID()).second) continue;
            texts.push_back(effect->m_Text ? effect->m_Text->GetText() : "<no text>");
        }
        return texts;
    }

    engine::TemplateRef<TextEffect> m_TextEffect;
    std::set<int32_t> m_Seen;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(MachineUpgradeTest, APaidUpgradeFloatsTheMachinesTextsHalfASecondApartLocalisedOnlyWhenTheyAreKeys) {
    MakeLevel({m_Wood});
    HUB* hub = nullptr;
    FoodDepot* depot = nullptr;
    {
        engine::AwakeBatch batch;
        hub = engine::GameObject::Create("HUB")->AddComponent<HUB>();
        hub->m_UpgradeData = Progression("HUB", F::HUB_CAPACITY);
        hub->m_UpgradeTextEffect = m_TextEffect;
        hub->m_UpgradeLocaKeys = {"UPGRADE_STORE", "UPGRADE_MISSING"};
        // Gives each of the four layout lists three entries, for rows 0, 1 and 2.
        for (int32_t rows = 0; rows <= 2; ++rows) {
            hub->m_UpgradeUILocalPos.emplace_back();
            hub->m_UpgradeUIOffsets.emplace_back();
            hub->m_CurrencyUILocalPos.emplace_back();
            hub->m_CurrencyUIOffsets.emplace_back();
        }
        depot = engine::GameObject::Create("FoodDepot")->AddComponent<FoodDepot>();
        depot->m_UpgradeData = Progression("FoodDepot", F::HUB_FOOD_DEPOT_CAPACITY);
        depot->m_UpgradeTextEffect = m_TextEffect;
        depot->m_UpgradeText = {"UPGRADE_STORE", "+10 food"};
    }
    Rt().Step(0.02);

    struct Case {
        const char* name;
        std::function<void()> upgrade;
        // A reference, so the subscription below attaches to the live machine's own event and not
        // to a copy of it.
        engine::Event<>& onUpgrade;
        std::function<int32_t()> capacity;
        Texts first, second;
    };
    const Case cases[] = {
        {"HUB: keys, localised", [hub] { hub->OnUpgradeButton(); }, hub->onUpgrade,
         [hub] { return hub->m_StorageCapacity; }, {"Bigger store!"}, {std::string(LocaManager::c_Undefined)}},
        {"food depot: shown as they are", [depot] { depot->OnUpgradeButton(); }, depot->onUpgrade,
         [depot] { return depot->m_MaxFoodAmount; }, {"UPGRADE_STORE"}, {"+10 food"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Discards the texts of the previous case, which would otherwise be counted as this one's.
        NewTexts();
        // Exactly the price of the second level, so the wallet covers one upgrade.
        m_Wallet->m_Amounts[m_Gold] = 10;
        int32_t upgrades = 0;
        // The subscription is local to the loop body, so it ends with the case and its reference
        // to upgrades never outlives the counter.
        engine::Subscription counted = c.onUpgrade.Subscribe([&upgrades] { ++upgrades; });
        c.upgrade();
        EXPECT_EQ(upgrades, 1);
        EXPECT_EQ(c.capacity(), 20);  // refreshed to the new level
        // The first text shows in the same call as the upgrade, before any time has passed.
        EXPECT_EQ(NewTexts(), c.first);
        // The two waits lie on either side of the half second: at 0.3 s nothing new has appeared,
        // and at 0.6 s the second text has. A delay of 0.2 s or 0.7 s would fail one of the two
        // checks.
        Frames(0.3);
        EXPECT_EQ(NewTexts(), Texts{});
        Frames(0.3);
        EXPECT_EQ(NewTexts(), c.second);
        // A further second with no new text shows that the sequence ended after its two entries.
        Frames(1.0);
        EXPECT_EQ(NewTexts(), Texts{});
    }
    // One payment for the HUB and one for the depot; a double charge in either case would raise
    // the count.
    EXPECT_EQ(m_Wallet->m_Spent.size(), 2u);
}

TEST_F(MachineUpgradeTest, ApplyLeavesALockedProgressionAloneAndRefreshesAfterTheLevelRose) {
    engine::GameObject* go = engine::GameObject::Create("Machine");
    auto* machine = go->AddComponent<BareMachine>();
    const UpgradeTexts texts{m_TextEffect, {"one"}, false};
    int32_t refreshed = 0;
    int32_t levelSeen = -1;

    LevelUpgradeData* locked = Progression("Locked", F::MACHINE_SPOTS, false);
    LevelUpgradeData* open = Progression("Open", F::MACHINE_SPOTS, true);
    auto refresh = [&] {
        ++refreshed;
        // The level is read inside the callback, so levelSeen records what the machine would find
        // while refreshing. If the refresh ran before the level rose, it would equal the old
        // level.
        levelSeen = open->GetLevel(go);
    };
    const int32_t lockedLevel = locked->GetLevel(go);
    // A null progression is refused in the same way as a locked one: false is returned, and
    // neither the refresh nor the texts run.
    EXPECT_FALSE(MachineUpgrade::Apply(*machine, nullptr, texts, refresh));
    EXPECT_FALSE(MachineUpgrade::Apply(*machine, locked, texts, refresh));
    EXPECT_EQ(locked->GetLevel(go), lockedLevel);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(NewTexts(), Texts{});

    const int32_t before = open->GetLevel(go);
    EXPECT_TRUE(MachineUpgrade::Apply(*machine, open, texts, refresh));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(levelSeen, before + 1);
    EXPECT_EQ(NewTexts(), Texts{"one"});
}

TEST_F(MachineUpgradeTest, TheWatchFollowsTheAstronautsResourcesOnceItsStackExistsAndOnlyOnceUntilStopped) {
    UpgradeWatch watch;
    int32_t calls = 0;
    const std::function<void()> count = [&calls] { ++calls; };
    watch.WatchResources(count);  // no astronaut yet

    PlayerStack* stack = nullptr;
    {
        engine::AwakeBatch batch;
        auto* player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        stack = engine::GameObject::Create("Stack", player->GetTransform())->AddComponent<PlayerStack>();
        player->m_Stack = stack;
    }
    // The watch call made before the player existed is not remembered, so this event reaches
    // nobody. The caller has to call WatchResources again once the stack is there.
    stack->onHardCurrencyChanged.Invoke();
    EXPECT_EQ(calls, 0);

    watch.WatchResources(count);
    watch.WatchResources(count);  // already following: not twice
    stack->onHardCurrencyChanged.Invoke();
    stack->onCurrencyChanged.Invoke();
    // One call for each of the two events. Had the second WatchResources subscribed again, the
    // count would be 4.
    EXPECT_EQ(calls, 2);

    watch.Stop();
    stack->onHardCurrencyChanged.Invoke();
    stack->onCurrencyChanged.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(MachineUpgradeTest, TheMachineRefreshesBeforeOrAfterItsFirstTextShowsAsItAsks) {
    engine::GameObject* go = engine::GameObject::Create("Machine");
    auto* machine = go->AddComponent<BareMachine>();
    const UpgradeTexts texts{m_TextEffect, {"one", "two"}, false};
    struct Case {
        const char* name;
        MachineUpgrade::RefreshAt at;
        Texts seenAtRefresh;
    };
    const Case cases[] = {
        {"before", MachineUpgrade::RefreshAt::BeforeTexts, {}},
        {"after", MachineUpgrade::RefreshAt::AfterTexts, {"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key differs per case, so each case upgrades a progression of its own from its first
        // level.
        LevelUpgradeData* data = Progression(std::string("Machine_") + c.name, F::MACHINE_SPOTS);
        // The placeholder tells a refresh that saw no text, which leaves an empty list, from a
        // refresh that never ran.
        Texts seen = {"<not refreshed>"};
        const int32_t before = data->GetLevel(go);
        // The callback itself calls NewTexts, so seen holds just the texts that were already
        // floating at the moment of the refresh.
        EXPECT_TRUE(MachineUpgrade::Apply(*machine, data, texts, [&] { seen = NewTexts(); }, c.at, nullptr));
        EXPECT_EQ(data->GetLevel(go), before + 1);
        EXPECT_EQ(seen, c.seenAtRefresh);
        // In the "before" case the first text appeared after the callback had looked, so it is
        // still unread here and has to be taken before the check for the second one. In the
        // "after" case this finds nothing.
        NewTexts();
        Frames(0.6);
        EXPECT_EQ(NewTexts(), Texts{"two"});  // the texts float on, whichever the order
    }
}

TEST_F(MachineUpgradeTest, TheWatchCanTellAHardResourceChangeFromAChangeOfWhatIsCarried) {
    PlayerStack* stack = nullptr;
    {
        engine::AwakeBatch batch;
        auto* player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        stack = engine::GameObject::Create("Stack", player->GetTransform())->AddComponent<PlayerStack>();
        player->m_Stack = stack;
    }
    UpgradeWatch watch;
    int32_t carried = 0;
    int32_t hard = 0;
    // With two callbacks the events are split: the first takes onCurrencyChanged and the second
    // takes onHardCurrencyChanged. With a single callback, as in the earlier watch test, both
    // events reach the same one.
    watch.WatchResources([&carried] { ++carried; }, [&hard] { ++hard; });
    stack->onHardCurrencyChanged.Invoke();
    EXPECT_EQ(hard, 1);
    EXPECT_EQ(carried, 0);
    stack->onCurrencyChanged.Invoke();
    EXPECT_EQ(hard, 1);
    EXPECT_EQ(carried, 1);
    watch.Stop();
}
