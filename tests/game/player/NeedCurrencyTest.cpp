/*
 * Covers spots that ask for resources: how required counts are worked out, how gifts are counted,
 * saved and restored, and what the spot's widget shows. MakeSpot only builds a spot; InitNeeds
 * then works out or loads its counts, so remote values, the planet and the RV count must be set
 * before it. A gift is counted, saved and, if it completes the spot, validated during the call,
 * while onChanged and the widget's numbers wait for the item to land. Land supplies that time, and
 * Reload replaces the scene and the save manager to check what was kept.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/IWorldCurrencyUI.h"
#include "gameplay/player/NeedCurrency.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/FrameworkContent.h"
#include "support/game/GameTestFixture.h"

using RavuvEvora::Tarsk::RemoteLayerDriver;
using Json = nlohmann::json;
using Need = NeedCurrency::Need;

// The resource lines of a need widget, as the spot drives them.
class RecordingCurrencyUI : public engine::Behaviour, public IWorldCurrencyUI {
public:
    engine::Vector3 m_LocalPos;
    engine::Vector2 m_Offsets;
    // A list, so a resource registered twice would show up, whereas the maps below keep only the
    // last value per name.
    std::vector<std::string> m_Registered;
    std::map<std::string, int32_t> m_Counts;
    std::map<std::string, bool> m_Shown;

    void Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets) override {
        m_LocalPos = _LocalPos;
        m_Offsets = _UIOffsets;
    }
    void RegisterCurrency(const CurrencyData* _Data) override { m_Registered.push_back(_Data->Name()); }
    void SetCurrency(const std::string& _Name, int32_t _Value) override { m_Counts[_Name] = _Value; }
    void EnableCurrency(const std::string& _Name, bool _Enable) override { m_Shown[_Name] = _Enable; }
};
OUTPOST_REGISTER_COMPONENT(RecordingCurrencyUI)

namespace {

class NeedCurrencyTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        // Planet 2 keeps the spot's name out of the calculation; on planet 1 a name can have its
        // own multiplier. With no multiplier pushed by a test, the one in force is 1.2.
        m_Save->SaveToPlayerCache("Level", 2);
        RemoteLayerDriver::CompleteFirstUpdate(Json{{"ADAPTATIVE_MONET_ENABLED", false}});
        m_Wood = playertest::MakeCurrency("Wood");
        m_Gold = playertest::MakeCurrency("Gold");
        m_Beacon = playertest::MakeCurrency("Beacon", false);  // outside the bag: counts are not scaled
    }

    // The spot is returned before InitNeeds, so a test can still change it or its saved state.
    // Counters and subscriptions belong to the latest spot only: making another resets them and
    // stops following the one before, even if its items are still in the air.
    NeedCurrency* MakeSpot(const std::string& _Name, std::vector<Need> _Needs, engine::GameObject* _Parent = nullptr,
                           bool _WithParent = false) {
        engine::GameObject* go = engine::GameObject::Create(_Name, _Parent ? _Parent->GetTransform() : nullptr);
        go->GetTransform()->SetPosition({5.0f, 0.0f, 5.0f});
        auto* spot = go->AddComponent<NeedCurrency>();
        spot->m_Needs = std::move(_Needs);
        spot->m_SaveWithParent = _WithParent;
        spot->m_CurrencyUIPrefab = m_WidgetTemplate;
        spot->m_UILocalPos = {0.0f, 2.5f, 0.0f};
        spot->m_UIOffsets = {0.0f, 40.0f};
        m_Validated = 0;
        m_Changed = 0;
        m_Subscriptions.clear();
        m_Subscriptions.push_back(spot->onValidated.Subscribe([this] { ++m_Validated; }));
        m_Subscriptions.push_back(spot->onChanged.Subscribe([this] { ++m_Changed; }));
        return spot;
    }
    Currency* MakeItem(CurrencyData* _Data) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
        item->m_CurrencyData = _Data;
        item->m_MoveDuration = 0.2f;
        item->SetPassive();
        return item;
    }
    // Gives one item worth `_Amount` and answers what the spot counted.
    int32_t Give(NeedCurrency& _Spot, CurrencyData* _Data, int32_t _Amount) {
        return _Spot.GiveCurrency(MakeItem(_Data), _Amount);
    }
    // 0.4 s covers the 0.2 s flight set in MakeItem and the frame after it, on which the landing
    // is reported.
    void Land() {
        for (int i = 0; i < 4; ++i) Rt().Step(0.1);
    }
    int32_t Saved(const std::string& _Key) {
        return m_Save->LoadFromCache<int32_t>(_Key, -1, m_Save->LevelFileSettings());
    }
    RecordingCurrencyUI* Widget(NeedCurrency& _Spot) {
        return _Spot.m_CurrencyUIObject ? _Spot.m_CurrencyUIObject->GetComponent<RecordingCurrencyUI>() : nullptr;
    }
    void Reload() {
        // The order matters: cached values must be stored before the scene goes, so that the new
        // manager has them to load. Spots made earlier belong to the old scene and have to be
        // built anew.
        m_Save->StoreCachedFiles();
        UnloadScene();
        NewStore();
        m_Save = CreateSaveManager();
    }

    SaveManager* m_Save = nullptr;
    std::unique_ptr<CurrencyData> m_Wood;
    std::unique_ptr<CurrencyData> m_Gold;
    std::unique_ptr<CurrencyData> m_Beacon;
    engine::Template* m_WidgetTemplate = nullptr;
    int m_Validated = 0;
    int m_Changed = 0;
    std::vector<engine::Subscription> m_Subscriptions;
};

}  // namespace

TEST_F(NeedCurrencyTest, RequiredCountsAreScaledToMultiplesOfFiveAndNeverBelowFive) {
    struct Case {
        int32_t count;
        bool inBag;
        double multiplier;
        Json adaptive;  // null: off
        int32_t rvTaken;
        int32_t required;
        size_t warnings;
    };
    // The adaptive part adds the increment once per RV taken, up to the maximum: with 12 taken and
    // a maximum of 8, 1.2 + 8 * 0.025 = 1.4 and 50 becomes 70; with 2 taken, 1.25 gives 62.5,
    // which ends at 60. Among the clamped rows, 1000 acts like 10, and a negative increment or
    // maximum adds nothing.
    const Case cases[] = {
        {20, true, 1.2, nullptr, 0, 25, 0},  // 4.8 -> 5
        {3, true, 1.0, nullptr, 0, 5, 0},    // 0.6 -> 1
        {25, true, 0.9, nullptr, 0, 20, 0},  // 4.5 -> 4
        {1, true, 1.0, nullptr, 0, 5, 0},    // 0.2 -> 0, at least 5
        {50, true, 1.2, Json{{"ADAPTATIVE_MONET_INCREMENT", 0.025}, {"ADAPTATIVE_MONET_MAX_RV_COUNT", 8}}, 12, 70, 0},
        {50, true, 1.2, Json{{"ADAPTATIVE_MONET_INCREMENT", 0.025}, {"ADAPTATIVE_MONET_MAX_RV_COUNT", 8}}, 2, 60, 0},
        {3, false, 1.2, nullptr, 0, 3, 0},
        {3, false, 1.2, Json{{"ADAPTATIVE_MONET_INCREMENT", 0.5}, {"ADAPTATIVE_MONET_MAX_RV_COUNT", 8}}, 8, 3, 0},
        // Remote values out of range are clamped, with a warning.
        {20, true, -1.0, nullptr, 0, 5, 1},
        {20, true, 1000.0, nullptr, 0, 200, 1},
        {20, true, 1.2, Json{{"ADAPTATIVE_MONET_INCREMENT", -4.0}, {"ADAPTATIVE_MONET_MAX_RV_COUNT", 8}}, 8, 25, 1},
        {20, true, 1.2, Json{{"ADAPTATIVE_MONET_INCREMENT", 0.5}, {"ADAPTATIVE_MONET_MAX_RV_COUNT", -3}}, 8, 25, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        RemoteLayerDriver::PushUpdate(Json{{"RESSOURCE_NEED_MULTIPLIER_ROUNDED", c.multiplier},
                                           {"ADAPTATIVE_MONET_ENABLED", !c.adaptive.is_null()}});
        // This push adds to the one before, so the multiplier and the switch stay in force.
        if (!c.adaptive.is_null()) RemoteLayerDriver::PushUpdate(c.adaptive);
        m_Save->SetRVTakenCount(c.rvTaken);
        CurrencyData* data = c.inBag ? m_Wood.get() : m_Beacon.get();
        // Each case needs a spot name of its own: the required count is saved under it, and a
        // second spot of that name would load the earlier result.
        NeedCurrency* spot = MakeSpot("Spot" + std::to_string(index++), {Need(data, c.count)});
        m_Log.Clear();
        spot->InitNeeds();
        EXPECT_EQ(spot->m_Needs[0].GetTotalCount(), c.required);
        EXPECT_EQ(Saved("NeedCurrency_0_Count_" + spot->Name()), c.required);
        EXPECT_EQ(m_Log.Count(engine::LogType::Warning, "is out of range"), c.warnings);
    }
}

TEST_F(NeedCurrencyTest, TheAdaptiveMultiplierIsLogged) {
    RemoteLayerDriver::PushUpdate(Json{{"ADAPTATIVE_MONET_ENABLED", true},
                                       {"ADAPTATIVE_MONET_INCREMENT", 0.025},
                                       {"ADAPTATIVE_MONET_MAX_RV_COUNT", 8}});
    m_Save->SetRVTakenCount(12);
    MakeSpot("Spot", {Need(m_Wood.get(), 50)})->InitNeeds();
    EXPECT_TRUE(m_Log.Contains("[NeedCurrency] Compute multiplier => rvCount : 8, multiplier : 1.4"));
}

// On planet 1 the spot's own name is looked up, and the parent's too when the spot saves with its
// parent. So Tier0 gets 25 * 0.8 = 20, while Tier1 under a parent of the same name falls back to
// the general 1.2 and gets 30. Upper and lower case matter, and on planet 2 the names have no
// effect. The same flag puts the parent's name into the saved key.
TEST_F(NeedCurrencyTest, OnPlanetOneTheSpotsOrItsParentsNamePicksItsMultiplier) {
    RemoteLayerDriver::PushUpdate(Json{{"W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE", 2.0},
                                       {"W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE", 0.8},
                                       {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.2}});
    struct Case {
        int32_t planet;
        const char* parent;  // null: none
        const char* name;
        bool withParent;
        int32_t required;  // of a base count of 25
        const char* key;
    };
    const Case cases[] = {
        {1, nullptr, "CenterBubble", false, 50, "NeedCurrency_0_Count_CenterBubble"},
        {1, nullptr, "SouthWestBubble", false, 20, "NeedCurrency_0_Count_SouthWestBubble"},
        {1, "SouthWestBubble", "Tier0", true, 20, "NeedCurrency_0_Count_SouthWestBubble_Tier0"},
        {1, "SouthWestBubble", "Tier1", false, 30, "NeedCurrency_0_Count_Tier1"},
        {1, nullptr, "centerbubble", false, 30, "NeedCurrency_0_Count_centerbubble"},
        {2, "Planet2", "CenterBubble", true, 30, "NeedCurrency_0_Count_Planet2_CenterBubble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        m_Save->SaveToPlayerCache("Level", c.planet);
        engine::GameObject* parent = c.parent ? engine::GameObject::Create(c.parent) : nullptr;
        NeedCurrency* spot = MakeSpot(c.name, {Need(m_Wood.get(), 25)}, parent, c.withParent);
        spot->InitNeeds();
        EXPECT_EQ(spot->m_Needs[0].GetTotalCount(), c.required);
        EXPECT_EQ(Saved(c.key), c.required);
    }
}

// A count found in the save wins over the calculation: gold stays at 30 where 20 would come to 25.
// The first InitNeeds saves wood's 25, so the later multiplier of 3, which would make it 60,
// changes nothing.
TEST_F(NeedCurrencyTest, ARequiredCountFixedOnThisPlanetStaysWhenTheTunablesChange) {
    NeedCurrency* spot = MakeSpot("Bridge", {Need(m_Wood.get(), 20), Need(m_Gold.get(), 20)});
    m_Save->SetObjectState("NeedCurrency_1_Count", spot->GetGameObject(), 30, false);
    spot->InitNeeds();
    EXPECT_EQ(spot->m_Needs[0].GetTotalCount(), 25);
    EXPECT_EQ(spot->m_Needs[1].GetTotalCount(), 30);

    RemoteLayerDriver::PushUpdate(Json{{"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 3.0}});
    spot->InitNeeds();
    EXPECT_EQ(spot->m_Needs[0].GetTotalCount(), 25);
    EXPECT_EQ(spot->m_Needs[1].GetTotalCount(), 30);
}

TEST_F(NeedCurrencyTest, APaymentInSeveralGiftsValidatesOnceBeforeTheLastItemLands) {
    NeedCurrency* spot = MakeSpot("Bridge", {Need(m_Wood.get(), 20)});  // 25 required
    spot->InitNeeds();
    ASSERT_TRUE(spot->CanGiveCurrency(m_Wood.get()));
    EXPECT_FALSE(spot->CanGiveCurrency(m_Gold.get()));

    EXPECT_EQ(Give(*spot, m_Wood.get(), 10), 10);
    EXPECT_EQ(Saved("NeedCurrency_0_Bridge"), 10);  // saved at once
    EXPECT_EQ(m_Changed, 0);                        // the item is still flying
    Land();
    EXPECT_EQ(m_Changed, 1);
    EXPECT_EQ(Give(*spot, m_Wood.get(), 10), 10);
    // 20 of 25 are counted, including the gift still in the air, so there is room for 5 and not
    // for 6.
    EXPECT_TRUE(spot->CanGiveCurrency(m_Wood.get(), 5));
    EXPECT_FALSE(spot->CanGiveCurrency(m_Wood.get(), 6));

    engine::Ref<Currency> last = MakeItem(m_Wood.get());
    EXPECT_EQ(spot->GiveCurrency(last.Get(), 5), 5);
    EXPECT_EQ(m_Validated, 1);
    EXPECT_TRUE(spot->IsValidated());
    EXPECT_FALSE(spot->IsEnabled());
    EXPECT_FALSE(spot->CanGiveCurrency());
    EXPECT_TRUE(last);  // validation came first; the item lands afterwards
    EXPECT_EQ(m_Changed, 1);
    Land();
    // Two items were still flying, the second gift of 10 and the last 5, so two changes join the
    // one counted before.
    EXPECT_EQ(m_Changed, 3);
    EXPECT_FALSE(last);  // destroyed by the spot when it landed
    EXPECT_EQ(Saved("NeedCurrency_0_Bridge"), 25);

    // A paid spot counts 0 of a further gift, but the item still flies and lands, so onChanged
    // fires a fourth time without a second validation.
    EXPECT_EQ(Give(*spot, m_Wood.get(), 5), 0);
    Land();
    EXPECT_EQ(m_Validated, 1);
    EXPECT_EQ(m_Changed, 4);
    EXPECT_EQ(spot->GetProgression(), 1.0f);
}

TEST_F(NeedCurrencyTest, AGiftThatWouldOvershootIsCountedOnlyUpToWhatIsNeeded) {
    NeedCurrency* spot = MakeSpot("Bridge", {Need(m_Wood.get(), 20)});  // 25 required
    spot->InitNeeds();
    EXPECT_EQ(Give(*spot, m_Wood.get(), 20), 20);
    m_Log.Clear();
    EXPECT_EQ(Give(*spot, m_Wood.get(), 8), 5);  // the giver keeps 3
    EXPECT_EQ(m_Log.Count(engine::LogType::Warning, "took 5 of 8 Wood"), 1u);
    EXPECT_EQ(spot->m_Needs[0].GetGivenCount(), 25);
    EXPECT_EQ(m_Validated, 1);

    // A resource nobody asks for is not counted, and its item still lands.
    NeedCurrency* other = MakeSpot("Gate", {Need(m_Wood.get(), 20)});
    other->InitNeeds();
    engine::Ref<Currency> stray = MakeItem(m_Gold.get());
    EXPECT_EQ(other->GiveCurrency(stray.Get(), 4), 0);
    Land();
    EXPECT_FALSE(stray);
    // Bridge's two items land in this time as well, but the counter follows only Gate, so the one
    // change is the stray item's.
    EXPECT_EQ(m_Changed, 1);
    EXPECT_EQ(other->m_Needs[0].GetGivenCount(), 0);
}

// The two Beacon lines ask for 10 + 10. A gift fills them in list order, so 15 puts 10 in the
// first and 5 in the last. Saved keys carry the position in the list, which keeps the two lines
// apart.
TEST_F(NeedCurrencyTest, AResourceListedTwiceIsCountedOnceAndItsNeededAmountCoversBoth) {
    NeedCurrency* spot =
        MakeSpot("Ship", {Need(m_Beacon.get(), 10), Need(m_Gold.get(), 5), Need(m_Beacon.get(), 10)});
    spot->InitNeeds();
    EXPECT_EQ(spot->GetCurrencyNeededAmount(m_Beacon.get()), 20);
    EXPECT_EQ(Give(*spot, m_Beacon.get(), 15), 15);
    EXPECT_EQ(spot->m_Needs[0].GetGivenCount(), 10);
    EXPECT_EQ(spot->m_Needs[2].GetGivenCount(), 5);
    EXPECT_EQ(spot->GetCurrencyNeededAmount(m_Beacon.get()), 5);
    EXPECT_TRUE(spot->CanGiveCurrency(m_Beacon.get()));
    EXPECT_TRUE(spot->HasCurrencyCount(m_Beacon.get(), 10));
    // 15 are given in total, yet the answer for 11 is no: the count is compared with single lines,
    // not with their sum.
    EXPECT_FALSE(spot->HasCurrencyCount(m_Beacon.get(), 11));

    EXPECT_EQ(Give(*spot, m_Beacon.get(), 5), 5);
    EXPECT_FALSE(spot->CanGiveCurrency(m_Beacon.get()));
    EXPECT_EQ(m_Validated, 0);
    EXPECT_EQ(Give(*spot, m_Gold.get(), 5), 5);
    EXPECT_EQ(m_Validated, 1);
    EXPECT_EQ(Saved("NeedCurrency_0_Ship"), 10);
    EXPECT_EQ(Saved("NeedCurrency_2_Ship"), 10);
}

TEST_F(NeedCurrencyTest, ProgressionIsGivenOverRequired) {
    NeedCurrency* spot = MakeSpot("Gate", {Need(m_Beacon.get(), 20), Need(m_Gold.get(), 5)});
    spot->InitNeeds();
    Give(*spot, m_Beacon.get(), 10);
    // 10 given out of 20 + 5 required.
    EXPECT_FLOAT_EQ(spot->GetProgression(), 0.4f);
}

TEST_F(NeedCurrencyTest, AHalfPaidSpotIsRestoredAfterAReloadAndAPaidOneStaysSilent) {
    gametest::ContentRootScope content;
    m_WidgetTemplate = engine::Resources::Load<engine::Template>("Player/NeedWidget");
    ASSERT_NE(m_WidgetTemplate, nullptr);
    NeedCurrency* half = MakeSpot("NorthBridge", {Need(m_Wood.get(), 20), Need(m_Gold.get(), 10)});
    half->InitNeeds();
    Give(*half, m_Wood.get(), 10);
    NeedCurrency* paid = MakeSpot("SouthBridge", {Need(m_Beacon.get(), 3)});
    paid->InitNeeds();
    Give(*paid, m_Beacon.get(), 3);
    Land();
    Reload();
    // A fresh spot would now ask for 40 wood and 20 gold. The restored one keeps the 25 and 10 it
    // was saved with, less the 10 wood already given.
    RemoteLayerDriver::PushUpdate(Json{{"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 2.0}});

    NeedCurrency* restored = MakeSpot("NorthBridge", {Need(m_Wood.get(), 20), Need(m_Gold.get(), 10)});
    restored->InitNeeds();
    EXPECT_FALSE(restored->IsValidated());
    EXPECT_EQ(restored->m_Needs[0].GetGivenCount(), 10);
    EXPECT_EQ(restored->GetCurrencyNeededAmount(m_Wood.get()), 15);
    EXPECT_EQ(restored->GetCurrencyNeededAmount(m_Gold.get()), 10);
    RecordingCurrencyUI* widget = Widget(*restored);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->m_Counts, (std::map<std::string, int32_t>{{"Wood", 15}, {"Gold", 10}}));

    NeedCurrency* again = MakeSpot("SouthBridge", {Need(m_Beacon.get(), 3)});
    again->InitNeeds();
    EXPECT_TRUE(again->IsValidated());
    EXPECT_FALSE(again->m_CurrencyUIObject);
    // MakeSpot has just set both counters to zero, so these show that loading a paid spot raises
    // no event; a listener has to ask IsValidated instead.
    EXPECT_EQ(m_Validated, 0);
    EXPECT_EQ(m_Changed, 0);

    Give(*restored, m_Gold.get(), 10);
    Land();
    EXPECT_EQ(widget->m_Shown["Gold"], false);
    EXPECT_EQ(widget->m_Shown["Wood"], true);
}

TEST_F(NeedCurrencyTest, TheWidgetShowsEachResourcesRemainingCountAndFollowsTheSpot) {
    gametest::ContentRootScope content;
    m_WidgetTemplate = engine::Resources::Load<engine::Template>("Player/NeedWidget");
    // Wood is listed twice and scaled line by line: 20 becomes 25 and 5 stays 5, so its single
    // widget line starts at 30.
    NeedCurrency* spot = MakeSpot("Gate", {Need(m_Wood.get(), 20), Need(m_Gold.get(), 10), Need(m_Wood.get(), 5)});
    spot->m_IsEnabled = false;
    spot->InitNeeds();
    RecordingCurrencyUI* widget = Widget(*spot);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetTransform()->Parent(), spot->GetTransform());
    EXPECT_EQ(widget->GetTransform()->LocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(widget->m_LocalPos, (engine::Vector3{0.0f, 2.5f, 0.0f}));
    EXPECT_EQ(widget->m_Offsets, (engine::Vector2{0.0f, 40.0f}));
    EXPECT_EQ(widget->m_Registered, (std::vector<std::string>{"Wood", "Gold"}));
    EXPECT_EQ(widget->m_Counts, (std::map<std::string, int32_t>{{"Wood", 30}, {"Gold", 10}}));
    EXPECT_FALSE(widget->GetGameObject()->ActiveSelf());  // the spot starts disabled

    spot->SetEnabled(true);
    EXPECT_TRUE(widget->GetGameObject()->ActiveSelf());
    Give(*spot, m_Gold.get(), 10);
    EXPECT_EQ(widget->m_Counts["Gold"], 10);  // written when the item lands
    Land();
    EXPECT_EQ(widget->m_Counts["Gold"], 0);
    EXPECT_FALSE(widget->m_Shown["Gold"]);
    EXPECT_TRUE(widget->m_Shown["Wood"]);

    // This fills both wood lines, and with gold already paid it completes the spot, so the widget
    // goes while the item is still in the air.
    Give(*spot, m_Wood.get(), 30);
    EXPECT_FALSE(widget->GetGameObject()->ActiveSelf());  // hidden at validation
}
