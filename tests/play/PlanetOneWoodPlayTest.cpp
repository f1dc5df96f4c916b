#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Screen.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/Revivable.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "support/game/GameSceneFixture.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/UIInspector.h"
#include "engine/Rect.h"
#include "ui/World/GenerateCurrencyUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldUpgradeUI.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 1's wood: its trees, ground by the astronaut, and its wood extractor, bought and
// emptied, all through the scripted finger on the HUD's joystick and on the world buttons
// (the joystick's ring rests at (540, 400) on the HUD's reference screen).
class PlanetOneWoodPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady(nlohmann::json{{"ADAPTATIVE_MONET_ENABLED", false}, {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.0}}.dump());
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
        m_Player = SingletonMB<Player>::Instance();
        ASSERT_NE(m_Player, nullptr);
        // The planet's current mission may open with a camera pan, which holds the astronaut.
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
        RunFrames(2);
        m_Stack = m_Player->m_Stack.Get();
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        engine::GameObject* tree = engine::GameObject::Find("ForestTreeEast");
        ASSERT_NE(tree, nullptr);
        m_Tree = tree->GetComponent<GrindCurrency>();
        ASSERT_NE(m_Tree, nullptr);
    }
    void TearDown() override {
        if (m_Wood) m_Wood->m_MinToolLevel = m_WoodLevel;
        GameSceneTest::TearDown();
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    static float Flat(Vector3 _From, Vector3 _To) { return Vector2(_To.x - _From.x, _To.z - _From.z).Magnitude(); }
    // Holds the joystick towards the world point (screen up is world +z) until the astronaut
    // is within `_Stop` of it, then lets go.
    void WalkTowards(Vector3 _Point, float _Stop) {
        Vector3 delta = _Point - Position();
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(delta.x, delta.z).Normalized() * 200.0f, 2);
        RunFrames(3);
        for (int32_t frame = 0; frame < 8 * 60 && Flat(Position(), _Point) > _Stop; ++frame) {
            m_Finger->Wait(1);
            RunFrames(1);
        }
        m_Finger->TouchUp();
        RunFrames(4);  // the release reaches the next physics step
    }
    void Seconds(double _Seconds) {
        int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames);
    }
    // The tools held under the astronaut's right hand.
    std::vector<Tool*> ToolsInHand() const {
        std::vector<Tool*> found;
        for (Tool* tool : engine::Object::FindObjectsOfType<Tool>(false))
            if (tool->GetTransform()->Parent() == m_Player->m_RightHandTr.Get()) found.push_back(tool);
        return found;
    }
    static bool IsGolden(Tool* _Tool) {
        for (const Tool::ToolRenderer& slot : _Tool->m_Renderers) {
            std::vector<engine::Material*> materials = slot.m_Renderer->SharedMaterials();
            if (materials[static_cast<size_t>(slot.m_MatIndex)] != slot.m_GoldenMat.Get()) return false;
        }
        return !_Tool->m_Renderers.empty();
    }
    void GoldenTool(bool _Enabled) {
        m_GoldenTool.m_BonusKey = "GrindTimed";
        SingletonMB<BonusManager>::Instance()->onBonusActivated.Invoke(nullptr, &m_GoldenTool, Position(), _Enabled);
    }
    // A tap of the scripted finger on a world button's centre.
    bool Tap(WorldButtonUI* _Button) {
        std::string path;
        for (engine::Transform* at = _Button->m_Button->GetTransform(); at; at = at->Parent())
            path = at->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
        if (!m_Finger->Tap(path)) return false;
        for (int i = 0; i < 10 && !m_Finger->Idle(); ++i) RunFrames(1);
        RunFrames(1);
        return true;
    }
    static bool Shown(WorldButtonUI* _Button) {
        return _Button->IsVisible() && _Button->GetGameObject()->ActiveSelf() && _Button->m_CanvasGroup->Alpha() > 0.99f;
    }
    static bool Gone(WorldButtonUI* _Button) { return !_Button->IsVisible() && !_Button->GetGameObject()->ActiveSelf(); }
    // Pays a need spot from the bag by standing on it.
    void Pay(NeedCurrency* _Need) {
        ASSERT_NE(_Need, nullptr);
        for (const NeedCurrency::Need& need : _Need->m_Needs) m_Stack->GiveCurrency(need.m_Data.Get(), need.GetRemCount());
        WalkTowards(_Need->GetTransform()->Position(), 0.3f);
        for (int32_t frame = 0; frame < 60 * 8 && !_Need->IsValidated(); ++frame) Seconds(1.0 / 60.0);
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    CurrencyData* m_Wood = nullptr;
    int32_t m_WoodLevel = 0;
    GrindCurrency* m_Tree = nullptr;
    RVBonusData m_GoldenTool;
};

TEST_F(PlanetOneWoodPlayTest, StoppingAtATreeTakesTheAxeOutWalkingOffPutsItAwayAndTheFelledTreesWoodLandsInTheBag) {
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    std::vector<Tool*> held = ToolsInHand();
    ASSERT_EQ(held.size(), 1u);
    Tool* axe = held[0];
    EXPECT_EQ(m_Player->m_GrindingTool.Get(), axe);
    EXPECT_EQ(axe->GetGameObject()->Name(), "Axe");
    EXPECT_TRUE(axe->IsPlaying());
    EXPECT_FALSE(IsGolden(axe));
    EXPECT_LT(axe->GetTransform()->LocalPosition().Magnitude(), 1e-4f);
    // The astronaut turns to the tree.
    Vector3 toTree = m_Tree->GetGrindPosition() - Position();
    toTree.y = 0.0f;
    EXPECT_GT(Vector3::Dot(m_Player->GetTransform()->Forward(), toTree.Normalized()), 0.99f);

    // Walking off puts the axe away at once.
    engine::Ref<Tool> ref = axe;
    m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(-200.0f, 0.0f), 2);
    RunFrames(4);
    EXPECT_EQ(m_Player->GetState(), Player::State::RUN);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ToolsInHand().empty());
    EXPECT_FALSE(m_Player->m_GrindingTool);
    m_Finger->TouchUp();
    RunFrames(4);

    // Back at the tree until it is felled: both stages pay their wood into the bag, and with
    // nothing left to grind the axe goes away.
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    ref = m_Player->m_GrindingTool.Get();
    ASSERT_TRUE(ref);
    const int32_t before = m_Stack->GetCurrencyCount(m_Wood);
    std::vector<engine::Ref<Currency>> rewards;
    engine::Subscription spawned = m_Tree->onRewardSpawned.Subscribe([&rewards](Currency* _Item) { rewards.emplace_back(_Item); });
    for (int32_t frame = 0; frame < 60 * 10 && m_Tree->CanBeGrinded(); ++frame) Seconds(1.0 / 60.0);
    ASSERT_FALSE(m_Tree->CanBeGrinded());
    RunFrames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ToolsInHand().empty());
    // The wood jumps out around the tree; the astronaut walks over each piece.
    ASSERT_EQ(rewards.size(), 6u);
    Seconds(1.0);
    for (const engine::Ref<Currency>& item : rewards)
        if (item && !item->IsCollected()) WalkTowards(item->GetTransform()->Position(), 0.2f);
    Seconds(1.0);
    for (const engine::Ref<Currency>& item : rewards) EXPECT_TRUE(!item || item->IsCollected());
    EXPECT_GE(m_Stack->GetCurrencyCount(m_Wood), before + 6);  // and any loose wood on the way
    EXPECT_TRUE(ToolsInHand().empty());
}

TEST_F(PlanetOneWoodPlayTest, TheGoldenToolBonusGildsTheToolInHandAndTheNextOneUntilItEnds) {
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    Tool* axe = m_Player->m_GrindingTool.Get();
    ASSERT_NE(axe, nullptr);
    GoldenTool(true);
    EXPECT_TRUE(IsGolden(axe));
    GoldenTool(false);
    EXPECT_FALSE(IsGolden(axe));

    // Taken out while the bonus runs, the tool starts golden.
    GoldenTool(true);
    WalkTowards({-3.0f, 0.0f, 0.0f}, 0.3f);
    ASSERT_TRUE(ToolsInHand().empty());
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    ASSERT_NE(m_Player->m_GrindingTool.Get(), nullptr);
    EXPECT_TRUE(IsGolden(m_Player->m_GrindingTool.Get()));
}

TEST_F(PlanetOneWoodPlayTest, BelowTheNodesLevelNoToolComesOutAndTheRequiredLevelFloatsOverTheNode) {
    m_WoodLevel = m_Wood->m_MinToolLevel;
    m_Wood->m_MinToolLevel = m_Player->m_GrindLevel + 2;
    const std::string expected = "NEED LVL" + std::to_string(m_Wood->m_MinToolLevel);
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_TRUE(ToolsInHand().empty());
    TextEffect* text = m_Player->m_MinGrindLevelEffect.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Text->GetText(), expected);
    EXPECT_LT(Flat(text->GetTransform()->Position(), m_Tree->GetGrindPosition()), 0.5f);
    // One text at a time; a new one once it has gone, while the astronaut still stands there.
    RunFrames(10);
    EXPECT_EQ(m_Player->m_MinGrindLevelEffect.Get(), text);
    engine::Ref<TextEffect> first = text;
    Seconds(1.5);
    EXPECT_FALSE(first);
    ASSERT_NE(m_Player->m_MinGrindLevelEffect.Get(), nullptr);
    EXPECT_EQ(m_Player->m_MinGrindLevelEffect.Get()->m_Text->GetText(), expected);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
}

TEST_F(PlanetOneWoodPlayTest, TheWoodExtractorIsBoughtBeyondTheEastBubbleUpgradedWithItsButtonAndEmptied) {
    auto* extractor = engine::GameObject::Find("WoodExtractor")->GetComponent<GenerateCurrency>();
    ASSERT_NE(extractor, nullptr);
    EXPECT_FALSE(extractor->m_Revivable->IsRevived());  // beyond the start bubble
    GenerateCurrencyUI* gauge = extractor->m_GenerateCurrencyUI.Get();
    WorldUpgradeUI* upgrade = extractor->m_WorldUpgradeUI.Get();
    WorldBonusUI* bonus = extractor->m_SpeedBonusButton.Get();
    ASSERT_TRUE(gauge && upgrade && bonus);
    EXPECT_FALSE(gauge->m_Container->ActiveSelf());

    // The east bubble brings it to life; then its own price unlocks it.
    BubbleSpot* east = engine::GameObject::Find("EastCloseBubble")->GetComponent<BubbleSpot>();
    NeedCurrency* eastPrice = east->GetNeedCurrency();
    Pay(eastPrice);
    ASSERT_TRUE(eastPrice->IsValidated());
    for (int32_t frame = 0; frame < 60 * 6 && !extractor->m_Revivable->IsRevived(); ++frame) Seconds(1.0 / 60.0);
    ASSERT_TRUE(extractor->m_Revivable->IsRevived());
    NeedCurrency* price = extractor->m_NeedCurrency.Get();
    ASSERT_TRUE(price->IsEnabled());
    Pay(price);
    ASSERT_TRUE(price->IsValidated());
    EXPECT_TRUE(extractor->IsGenerating());
    EXPECT_TRUE(gauge->m_Container->ActiveSelf());
    EXPECT_EQ(gauge->m_CurrencyAmount->GetText(), "0/10");
    EXPECT_EQ(gauge->m_CurrencyIcon->GetSprite(), m_Wood->m_Icon.Get());

    // The astronaut stands in the machine's zone: both buttons come up, the bonus one above.
    Seconds(0.3);
    ASSERT_TRUE(Shown(upgrade));
    ASSERT_TRUE(Shown(bonus));
    engine::Rect upgradeRect, bonusRect;
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(upgrade->m_Button->GetGameObject(), upgradeRect));
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(bonus->m_Button->GetGameObject(), bonusRect));
    EXPECT_FALSE(upgradeRect.Overlaps(bonusRect));  // each can be tapped
    EXPECT_GT(bonusRect.Center().y, upgradeRect.Center().y);
    EXPECT_EQ(upgrade->m_Level->GetText(), "LVL 1");
    EXPECT_EQ(upgrade->m_CurrencyPrice->GetText(), "20");
    m_Stack->SpendCurrency(m_Wood, m_Stack->GetCurrencyCount(m_Wood));
    CurrencyData* tickets = engine::Resources::Load<CurrencyData>("Currencies/RVTicket");
    m_Stack->SpendCurrency(tickets, m_Stack->GetCurrencyCount(tickets));
    RunFrames(1);
    EXPECT_FALSE(upgrade->m_Button->Interactable());
    m_Stack->GiveCurrency(m_Wood, 20);
    RunFrames(1);
    EXPECT_TRUE(upgrade->m_Button->Interactable());
    ASSERT_TRUE(Tap(upgrade));
    LevelUpgradeData* progression = extractor->GetUpgradeData();
    EXPECT_EQ(progression->GetLevel(extractor->GetGameObject()), 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 0);
    EXPECT_EQ(gauge->m_CurrencyAmount->GetText(), "0/15");

    // Away from it the buttons go; the stock grows; standing in it empties it into the bag.
    WalkTowards({7.0f, 0.0f, -1.0f}, 0.3f);
    Seconds(0.3);
    EXPECT_TRUE(Gone(upgrade));
    EXPECT_TRUE(Gone(bonus));
    for (int32_t frame = 0; frame < 60 * 10 && extractor->m_Count < 2; ++frame) Seconds(1.0 / 60.0);
    ASSERT_EQ(extractor->m_Count, 2);
    EXPECT_EQ(gauge->m_CurrencyAmount->GetText(), "2/15");
    WalkTowards(extractor->GetTransform()->Position(), 0.3f);
    Seconds(0.5);
    EXPECT_EQ(extractor->m_Count, 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 2);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
