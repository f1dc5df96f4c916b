/*
 * Plays the loaded game scene through simulated touches to check when the astronaut takes out a
 * grinding tool, puts it away, gilds it or is refused one. SetUp brings the scene to its GAME
 * phase and looks up the player, the wood data and one tree that the tests share. A test then
 * steers with WalkTowards, which moves the scripted finger and runs frames together, and reads the
 * outcome from the player's state, the tools under its hand and the bag. Finger and frames have to
 * advance in step, so waits go through the same helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
#include "gameplay/world/GrindCurrency.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "support/game/GameSceneFixture.h"
#include "ui/World/TextEffect.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 1's trees, ground by the astronaut steered with the scripted finger on the HUD's
// joystick (the ring rests at (540, 400) on the HUD's reference screen).
class AstronautGrindPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        // With the screen at the HUD's reference size, c_Ring can be used as a touch position
        // without scaling.
        engine::Screen::SetResolution(1080, 1920);
        m_Finger = engine::ScriptedInput::Install();
        RemoteReady();
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
        m_Player = SingletonMB<Player>::Instance();
        ASSERT_NE(m_Player, nullptr);
        m_Stack = m_Player->m_Stack.Get();
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        engine::GameObject* tree = engine::GameObject::Find("ForestTreeEast");
        ASSERT_NE(tree, nullptr);
        m_Tree = tree->GetComponent<GrindCurrency>();
        ASSERT_NE(m_Tree, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when an ASSERT has ended SetUp early, so m_Wood may still be
        // null here.
        if (m_Wood) m_Wood->m_MinToolLevel = m_WoodLevel;
        engine::Screen::ResetSettings();
        GameSceneTest::TearDown();
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    // Distance on the ground with height ignored: from (0, 5, 0) to (3, 0, 4) it is 5.
    static float Flat(Vector3 _From, Vector3 _To) { return Vector2(_To.x - _From.x, _To.z - _From.z).Magnitude(); }
    // Holds the joystick towards the world point (screen up is world +z) until the astronaut
    // is within `_Stop` of it, then lets go.
    void WalkTowards(Vector3 _Point, float _Stop) {
        Vector3 delta = _Point - Position();
        // World x becomes screen x and world z becomes screen y. The drag is 200 pixels long
        // however far the target is: an offset of 3 in x and 4 in z drags to (660, 560). The
        // direction is taken once, so the walk is a straight line and is not corrected on the way.
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(delta.x, delta.z).Normalized() * 200.0f, 2);
        RunFrames(3);
        // Gives up after 480 frames without failing, so callers check the state or position they
        // need afterwards.
        for (int32_t frame = 0; frame < 8 * 60 && Flat(Position(), _Point) > _Stop; ++frame) {
            m_Finger->Wait(1);
            RunFrames(1);
        }
        m_Finger->TouchUp();
        RunFrames(4);  // the release reaches the next physics step
    }
    // Counts 60 frames to the second and drops any fraction: 1.5 gives 90 frames, 1.0 / 60.0 gives
    // one.
    void Seconds(double _Seconds) {
        int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames);
    }
    // The tools held under the astronaut's right hand.
    std::vector<Tool*> ToolsInHand() const {
        std::vector<Tool*> found;
        // Only a direct child of the hand counts as held.
        for (Tool* tool : engine::Object::FindObjectsOfType<Tool>(false))
            if (tool->GetTransform()->Parent() == m_Player->m_RightHandTr.Get()) found.push_back(tool);
        return found;
    }
    // Every renderer slot must show its own golden material at its own index; one plain slot makes
    // the tool not golden.
    static bool IsGolden(Tool* _Tool) {
        for (const Tool::ToolRenderer& slot : _Tool->m_Renderers) {
            std::vector<engine::Material*> materials = slot.m_Renderer->SharedMaterials();
            if (materials[static_cast<size_t>(slot.m_MatIndex)] != slot.m_GoldenMat.Get()) return false;
        }
        // A tool without slots passes the loop untouched, so it is reported as not golden here.
        return !_Tool->m_Renderers.empty();
    }
    // Switching on and off passes the same bonus object, a fixture member that outlives both
    // calls.
    void GoldenTool(bool _Enabled) {
        m_GoldenTool.m_BonusKey = "GrindTimed";
        SingletonMB<BonusManager>::Instance()->ActivateBonus(&m_GoldenTool, Position(), _Enabled);
    }
    std::vector<TextEffect*> Texts() const { return engine::Object::FindObjectsOfType<TextEffect>(false); }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    CurrencyData* m_Wood = nullptr;
    int32_t m_WoodLevel = 0;
    GrindCurrency* m_Tree = nullptr;
    RVBonusData m_GoldenTool;
};

TEST_F(AstronautGrindPlayTest, StoppingAtATreeTakesTheAxeOutWalkingOffPutsItAwayAndTheFelledTreesWoodLandsInTheBag) {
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
    // Without the height difference the dot product compares headings only; 0.99 allows about 8
    // degrees.
    toTree.y = 0.0f;
    EXPECT_GT(Vector3::Dot(m_Player->GetTransform()->Forward(), toTree.Normalized()), 0.99f);

    // Walking off puts the axe away at once.
    engine::Ref<Tool> ref = axe;
    // WalkTowards would let go at the end, and the RUN state has to be read while the joystick is
    // still held.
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
    // The rewards are kept as Refs because a piece may be gone by the time it is checked. The list
    // is declared before the subscription, so it outlives the callback that captures it by
    // reference.
    engine::Subscription spawned = m_Tree->onRewardSpawned.Subscribe([&rewards](Currency* _Item) { rewards.emplace_back(_Item); });
    // One frame at a time, for at most 600, so the checks below run just after the tree is felled.
    for (int32_t frame = 0; frame < 60 * 10 && m_Tree->CanBeGrinded(); ++frame) Seconds(1.0 / 60.0);
    ASSERT_FALSE(m_Tree->CanBeGrinded());
    RunFrames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ToolsInHand().empty());
    // The wood jumps out around the tree; the astronaut walks over each piece.
    ASSERT_EQ(rewards.size(), 6u);
    Seconds(1.0);
    // Earlier walks may already have picked up a later piece, so each is tested again just before
    // walking to it.
    for (const engine::Ref<Currency>& item : rewards)
        if (item && !item->IsCollected()) WalkTowards(item->GetTransform()->Position(), 0.2f);
    Seconds(1.0);
    for (const engine::Ref<Currency>& item : rewards) EXPECT_TRUE(!item || item->IsCollected());
    EXPECT_GE(m_Stack->GetCurrencyCount(m_Wood), before + 6);  // and any loose wood on the way
    EXPECT_TRUE(ToolsInHand().empty());
}

TEST_F(AstronautGrindPlayTest, TheGoldenToolBonusGildsTheToolInHandAndTheNextOneUntilItEnds) {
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
    // The hand must be empty before the return, or the check would see the axe that was gilded
    // while held.
    WalkTowards({-3.0f, 0.0f, 0.0f}, 0.3f);
    ASSERT_TRUE(ToolsInHand().empty());
    WalkTowards(m_Tree->GetTriggerPosition(), 1.2f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    ASSERT_NE(m_Player->m_GrindingTool.Get(), nullptr);
    EXPECT_TRUE(IsGolden(m_Player->m_GrindingTool.Get()));
}

TEST_F(AstronautGrindPlayTest, BelowTheNodesLevelNoToolComesOutAndTheRequiredLevelFloatsOverTheNode) {
    // Saved before the change, since TearDown writes this value back even if an ASSERT ends the
    // test early.
    m_WoodLevel = m_Wood->m_MinToolLevel;
    // Always two above the astronaut's level: at level 0 the wood asks for 2 and the text reads
    // NEED LVL2.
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
    // The player's field is filled again by the next text, so a separate Ref is needed to see the
    // first one go.
    engine::Ref<TextEffect> first = text;
    Seconds(1.5);
    EXPECT_FALSE(first);
    ASSERT_NE(m_Player->m_MinGrindLevelEffect.Get(), nullptr);
    EXPECT_EQ(m_Player->m_MinGrindLevelEffect.Get()->m_Text->GetText(), expected);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
}

}  // namespace
