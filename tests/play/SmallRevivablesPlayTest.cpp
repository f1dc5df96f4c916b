#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_FollowPath.h"
#include "gameplay/world/Revivable_Prop.h"
#include "support/game/GameSceneFixture.h"
#include "ui/World/DisplayNeedCompletion.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The small world elements of the planets, played with the joystick: the astronaut walks
// to their need spots and pays from what it carries.
class SmallRevivablesPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
    }
    void Play(int32_t _Planet) {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(_Planet));
        Ready();
    }
    // The game closes and starts again from its files.
    void Resume(int32_t _Planet) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet" + std::to_string(_Planet));
        Ready();
    }
    void Ready() {
        RunFrames(2);
        ASSERT_NE(m_Stack, nullptr);
        WaitUntilFree();
    }
    void WaitUntilFree() {
        for (int i = 0; i < 60 * 20 && m_Player->IsBlocked(); ++i) RunFrames(1);
        ASSERT_FALSE(m_Player->IsBlocked());
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    // Holds the joystick towards a ground point until the astronaut is there or stops
    // moving (held back at the edge of the walkable ground), then lets go.
    void WalkTo(Vector3 _Target) {
        WaitUntilFree();
        Vector3 delta = _Target - Position();
        delta.y = 0.0f;
        const float distance = delta.Magnitude();
        if (distance < 0.05f) return;
        const Vector2 direction(delta.x / distance, delta.z / distance);
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + direction * 200.0f, 2);
        Vector3 last = Position();
        int32_t still = 0;
        for (int i = 0; i < 60 * 30 && still < 20; ++i) {
            RunFrames(1);
            Vector3 left = _Target - Position();
            left.y = 0.0f;
            if (left.x * direction.x + left.y * 0.0f + left.z * direction.y <= 0.05f) break;  // arrived or passed
            still = (Position() - last).SqrMagnitude() < 1e-8f ? still + 1 : 0;
            last = Position();
        }
        m_Finger->TouchUp();
        RunFrames(3);
    }
    // Walks onto a need spot and stands there until it is paid in full or what is carried
    // runs out (false after ten seconds without the need validated).
    bool PayAt(NeedCurrency* _Need, int32_t _UntilGiven = -1) {
        WalkTo(_Need->GetTransform()->Position());
        for (int i = 0; i < 600 && !_Need->IsValidated(); ++i) {
            RunFrames(1);
            if (_UntilGiven >= 0 && _Need->m_Needs[0].GetGivenCount() >= _UntilGiven) break;
        }
        return _Need->IsValidated();
    }
    void Carry(const std::string& _Name, int32_t _Amount) {
        CurrencyData* data = Data(_Name);
        m_Stack->SpendCurrency(data, m_Stack->GetCurrencyCount(data));
        m_Stack->GiveCurrency(data, _Amount);
    }
    static engine::GameObject* Child(const std::string& _Name) {
        for (engine::Transform* tr : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (tr->GetGameObject()->Name() == _Name) return tr->GetGameObject();
        return nullptr;
    }
    template <class T>
    static T* Element(const std::string& _Name) {
        engine::GameObject* go = Child(_Name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& _Name) {
        engine::GameObject* go = Child(_Name);
        return go && go->ActiveSelf();
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
};

// Which of the barricade's rocks have risen from where they stood.
struct Rocks {
    explicit Rocks(const Revivable_Barrage* _Barrage) : barrage(_Barrage) {
        for (const auto* list : {&barrage->m_ToRemoveWhileSending, &barrage->m_LastRockToRemove})
            for (const auto& rock : *list) start.push_back(rock->GetTransform()->Position().y);
    }
    std::string Moved() const {
        std::string out;
        size_t i = 0;
        for (const auto* list : {&barrage->m_ToRemoveWhileSending, &barrage->m_LastRockToRemove})
            for (const auto& rock : *list) out += rock->GetTransform()->Position().y > start[i++] + 0.01f ? 'x' : '.';
        return out;
    }
    const Revivable_Barrage* barrage;
    std::vector<float> start;
};

}  // namespace

TEST_F(SmallRevivablesPlayTest, TheEastBubbleWakesTheEastFieldWhoseBarricadeCrumblesAndWhoseBridgeLeadsToTheIslet) {
    Play(1);
    auto* barrage = Element<Revivable_Barrage>("EastBarrage");
    auto* bridge = Element<Revivable_Bridge>("EastBridge");
    auto* antenna = Element<Revivable_Prop>("EastAntenna");
    auto* rover = Element<Revivable_FollowPath>("SurveyRover");
    BubbleSpot* east = Element<BubbleSpot>("EastCloseBubble");
    ASSERT_TRUE(barrage && bridge && antenna && rover && east);
    ASSERT_NE(rover->m_ModelTr.Get(), nullptr);
    ASSERT_NE(bridge->m_Animator.Get(), nullptr);
    ASSERT_NE(bridge->m_Blocker.Get(), nullptr);
    ASSERT_EQ(barrage->m_ToRemoveWhileSending.size(), 3u);
    for (const auto* list : {&barrage->m_ToRemoveWhileSending, &barrage->m_LastRockToRemove})
        for (const auto& rock : *list) ASSERT_NE(rock.Get(), nullptr);
    EXPECT_FALSE(antenna->IsRevived());
    EXPECT_TRUE(Shown("Rust"));
    EXPECT_FALSE(Shown("Lights"));
    const Vector3 roverStart = rover->m_ModelTr->Position();

    Carry("Wood", 20);
    ASSERT_TRUE(PayAt(east->GetNeedCurrency()));
    WalkTo({7.0f, 0.0f, -2.0f});
    Seconds(5.0);
    ASSERT_TRUE(east->IsInflated());

    // The antenna lights up, the rover starts its round, the barricade and the bridge wake.
    EXPECT_TRUE(antenna->IsRevived());
    EXPECT_TRUE(Shown("Lights"));
    EXPECT_FALSE(Shown("Rust"));
    ASSERT_TRUE(rover->IsRevived());
    const Vector3 roverNow = rover->m_ModelTr->Position();
    EXPECT_GT((roverNow - roverStart).Magnitude(), 1.0f);
    Seconds(1.0);
    EXPECT_GT((rover->m_ModelTr->Position() - roverNow).Magnitude(), 1.0f);  // still going
    ASSERT_TRUE(barrage->IsRevived());
    ASSERT_TRUE(bridge->IsRevived());
    ASSERT_NE(barrage->GetDisplayNeedCompletion(), nullptr);
    EXPECT_EQ(barrage->GetDisplayNeedCompletion()->GetTransform()->LocalPosition(), Vector3(0.0f, 3.5f, -1.5f));

    // The barricade: its three rocks go one by one while it is paid, each before the
    // payment is complete; the way opens with the repair and the last two rocks follow.
    Rocks rocks(barrage);
    Carry("Wood", 20);
    NeedCurrency* need = barrage->m_NeedCurrency.Get();
    WalkTo(need->GetTransform()->Position());
    std::vector<std::string> seen{rocks.Moved()};
    std::vector<int32_t> givenAt;
    for (int i = 0; i < 60 * 10 && !barrage->IsRepaired(); ++i) {
        RunFrames(1);
        if (rocks.Moved() != seen.back()) {
            seen.push_back(rocks.Moved());
            givenAt.push_back(need->m_Needs[0].GetGivenCount());
            EXPECT_TRUE(barrage->m_Blocker->Enabled());
        }
    }
    ASSERT_TRUE(barrage->IsRepaired());
    EXPECT_EQ(seen, (std::vector<std::string>{".....", "x....", "xx...", "xxx.."}));
    ASSERT_EQ(givenAt.size(), 3u);
    EXPECT_GE(givenAt[0], 5);
    EXPECT_GE(givenAt[1], 10);
    EXPECT_GE(givenAt[2], 15);
    EXPECT_LT(givenAt[2], 20);
    RunFrames(2);
    EXPECT_FALSE(barrage->m_Blocker->Enabled());
    Seconds(1.5);
    EXPECT_EQ(rocks.Moved(), "xxxxx");
    for (const auto& rock : barrage->m_ToRemoveWhileSending) EXPECT_FALSE(rock->ActiveSelf());

    // The bridge: the islet is out of reach until the bridge is built.
    const Vector3 islet{22.0f, 0.0f, 1.0f};
    WalkTo({12.0f, 0.0f, 1.0f});
    WalkTo(islet);
    EXPECT_LT(Position().x, 15.2f);  // held back at the shore
    EXPECT_TRUE(bridge->m_Blocker->Enabled());
    NeedCurrency* bridgeNeed = bridge->m_NeedCurrency.Get();
    ASSERT_EQ(bridgeNeed->m_Needs[0].GetTotalCount(), 20);
    Carry("Wood", 10);
    PayAt(bridgeNeed, 10);
    RunFrames(30);
    EXPECT_EQ(bridgeNeed->m_Needs[0].GetGivenCount(), 10);
    const auto construct = [bridge] { return bridge->m_Animator->GetCurrentAnimatorStateInfo(0); };
    EXPECT_EQ(construct().name, "Construct");
    EXPECT_FLOAT_EQ(construct().normalizedTime, 0.5f);  // half paid, half built
    EXPECT_TRUE(bridge->m_Blocker->Enabled());

    WalkTo({12.0f, 0.0f, -2.0f});
    Carry("Wood", 10);
    ASSERT_TRUE(PayAt(bridgeNeed));
    RunFrames(30);
    EXPECT_TRUE(bridge->IsRepaired());
    EXPECT_FALSE(bridge->m_Blocker->Enabled());
    EXPECT_FLOAT_EQ(construct().normalizedTime, 1.0f);
    WalkTo({12.0f, 0.0f, 1.0f});
    WalkTo(islet);
    EXPECT_GT(Position().x, 19.5f);  // across
}

TEST_F(SmallRevivablesPlayTest, OnPlanetTwoTheBubbleBuildsTheNorthBridgeAndTheQuarryStaysExploitedAfterARestart) {
    Play(2);
    auto* pier = Element<Revivable_FishingBridge>("FishingPier");
    auto* beacon = Element<Revivable_Prop>("HubBeacon");
    auto* lamp = Element<Revivable_Prop>("CraterLamp");
    auto* bridge = Element<Revivable_NewBridge>("NorthBridge");
    auto* quarry = Element<Revivable_Exploitable>("StoneQuarry");
    BubbleSpot* northWest = Element<BubbleSpot>("NorthWestBubble");
    ASSERT_TRUE(pier && beacon && lamp && bridge && quarry && northWest);

    // The centre bubble covers the pier and the decorations: they show their living look.
    EXPECT_TRUE(pier->IsRevived());
    EXPECT_TRUE(Shown("Planks"));
    EXPECT_FALSE(Shown("BrokenPlanks"));
    EXPECT_TRUE(beacon->IsRevived());
    EXPECT_TRUE(lamp->IsRevived());
    EXPECT_TRUE(Child("HubBeacon")->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());

    // The north bridge waits for the north-west bubble: the islet is out of reach.
    EXPECT_FALSE(bridge->IsBuilt());
    WalkTo({7.0f, 0.0f, 15.0f});
    WalkTo({7.0f, 0.0f, 25.0f});
    EXPECT_LT(Position().z, 17.2f);  // held back at the shore
    Carry("Stone", 10);
    ASSERT_TRUE(PayAt(northWest->GetNeedCurrency()));
    for (int i = 0; i < 60 * 5 && !bridge->IsBuilt(); ++i) RunFrames(1);
    ASSERT_TRUE(bridge->IsBuilt());
    EXPECT_TRUE(bridge->m_Blocker->Enabled());  // it builds over half a second
    Seconds(0.6);
    EXPECT_FALSE(bridge->m_Blocker->Enabled());
    WalkTo({7.0f, 0.0f, 15.0f});
    WalkTo({7.0f, 0.0f, 24.0f});
    EXPECT_GT(Position().z, 21.5f);  // across

    // The quarry: paid in gold, it unlocks its drill.
    EXPECT_FALSE(Shown("Drill"));
    ASSERT_TRUE(quarry->m_NeedCurrency->IsEnabled());
    WalkTo({-7.0f, 0.0f, -4.0f});
    Carry("Gold", 10);
    PayAt(quarry->m_NeedCurrency.Get());
    RunFrames(30);
    EXPECT_TRUE(quarry->IsExploited());
    EXPECT_TRUE(Shown("Drill"));
    EXPECT_FALSE(quarry->m_NeedCurrency->IsEnabled());
    WalkTo({-7.0f, 0.0f, -4.0f});

    // The game closes and starts again from its files.
    Resume(2);
    quarry = Element<Revivable_Exploitable>("StoneQuarry");
    bridge = Element<Revivable_NewBridge>("NorthBridge");
    EXPECT_TRUE(quarry->IsExploited());
    EXPECT_TRUE(Shown("Drill"));
    EXPECT_FALSE(quarry->m_NeedCurrency->IsEnabled());
    // The bubble is already inflated at load: the bridge stands built from the start.
    EXPECT_TRUE(bridge->IsBuilt());
    EXPECT_FALSE(bridge->m_Blocker->Enabled());
}
