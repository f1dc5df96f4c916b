/*
 * Moves a player around a need gauge, pays into the need and checks the gauge's state, alpha, fill
 * and scale. SetUp puts one spot 10 units from the origin, with a need of 10 Wood and a gauge tied
 * to that need. Position and trigger are separate inputs here: StandAt only moves the player,
 * while Enter and Leave also call the trigger callbacks by hand. Changes spread over time show
 * only after Frames or Seconds has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/ui/world/WorldWidgetFixture.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/NeedCurrency.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "ui/World/DisplayNeedCompletion.h"

using State = DisplayNeedCompletion::State;

namespace {

class NeedGaugeTest : public worldui::WorldWidgetTest {
protected:
    // The order matters: NewNeed uses both m_Wood and m_Spot, and Init takes the finished need. A
    // failed assertion here also keeps the test body from running on a null gauge or zone.
    void SetUp() override {
        WorldWidgetTest::SetUp();
        m_Wood = playertest::MakeCurrency("Wood");
        m_Spot = Element("NeedSpot", {0.0f, 0.0f, 10.0f});
        m_Need = NewNeed("Need0", 10);
        m_Gauge = Spawn<DisplayNeedCompletion>("NeedGauge", m_Spot->GetTransform());
        ASSERT_NE(m_Gauge, nullptr);
        m_Zone = m_Gauge->GetGameObject()->GetComponent<engine::Collider>();
        ASSERT_NE(m_Zone, nullptr);
        m_Gauge->Init(m_Need, true);
        m_Player->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    }
    NeedCurrency* NewNeed(const std::string& _Name, int32_t _Wood) {
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Spot->GetTransform());
        auto* need = go->AddComponent<NeedCurrency>();
        // The need gets a raw pointer, so m_Wood has to outlive it. The list must be filled before
        // InitNeeds is called.
        need->m_Needs = {NeedCurrency::Need(m_Wood.get(), _Wood)};
        need->InitNeeds();
        return need;
    }
    // Each payment also moves the clock on by 0.15 s, past the item's 0.1 s flight, so callers
    // that measure time must count it.
    void Pay(NeedCurrency* _Need, int32_t _Amount) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
        item->m_CurrencyData = m_Wood.get();
        item->m_MoveDuration = 0.1f;
        item->SetPassive();
        _Need->GiveCurrency(item, _Amount);
        Seconds(0.15);  // the item lands
    }
    // The astronaut walks into the zone and stops at _Distance from the gauge.
    void StandAt(float _Distance) {
        // The distance is taken back along z: with the spot at z = 10, StandAt(3) puts the player
        // at z = 7.
        m_Player->GetTransform()->SetPosition(m_Spot->GetTransform()->Position() + engine::Vector3{0.0f, 0.0f, -_Distance});
    }
    void Enter(float _Distance) {
        StandAt(_Distance);
        m_Player->OnTriggerEnter(m_Zone);
    }
    void Leave() {
        m_Player->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
        m_Player->OnTriggerExit(m_Zone);
    }
    float FillAlpha() const { return m_Gauge->m_NeedCurrencyCompletionImage->GetColor().a; }
    float BackgroundAlpha() const { return m_Gauge->m_NeedCurrencyCompletionBackGround->GetColor().a; }

    // The fixture owns this one; the pointers below are plain references to objects made in SetUp.
    std::unique_ptr<CurrencyData> m_Wood;
    engine::GameObject* m_Spot = nullptr;
    NeedCurrency* m_Need = nullptr;
    DisplayNeedCompletion* m_Gauge = nullptr;
    engine::Collider* m_Zone = nullptr;
};

TEST_F(NeedGaugeTest, TheGaugeFadesInWhenTheAstronautComesAndFillsWithThePayments) {
    EXPECT_EQ(m_Gauge->GetState(), State::NOT_VISIBLE);
    EXPECT_FLOAT_EQ(FillAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_Gauge->m_NeedCurrencyCompletionImage->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(m_Gauge->m_BackgroundTransparency, 0.45f);  // the designer's alpha, kept

    Enter(3.0f);
    EXPECT_EQ(m_Gauge->GetState(), State::VISIBLE_FAR);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(FillAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.45f);

    Pay(m_Need, 4);
    // Progress is read from the need instead of being written as 4 / 10, so the test doesn't fix
    // the formula. The 0.1 floor leaves room for a fill strictly between zero and the target.
    const float paid = m_Need->GetProgression();
    ASSERT_GT(paid, 0.1f);
    EXPECT_FLOAT_EQ(m_Gauge->TargetFill(), paid);
    const float early = m_Gauge->m_NeedCurrencyCompletionImage->FillAmount();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, paid);  // it catches up smoothly
    Seconds(2.0);
    EXPECT_NEAR(m_Gauge->m_NeedCurrencyCompletionImage->FillAmount(), paid, 1e-3f);

    Leave();
    EXPECT_EQ(m_Gauge->GetState(), State::NOT_VISIBLE);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(FillAlpha(), 0.0f);
}

// The radius itself counts as near: exactly at it the gauge is big, and 0.01 further out it is
// small.
TEST_F(NeedGaugeTest, ItGrowsWithinTheSecondRadiusAndShrinksJustBeyondIt) {
    Enter(3.0f);
    Frames(1);
    const float radius = m_Gauge->m_SecondTriggerRadius;
    StandAt(radius);
    Frames(1);
    EXPECT_EQ(m_Gauge->GetState(), State::VISIBLE_NEAR);
    Seconds(0.3);
    // Exact equality after 0.3 s means the scale arrives at its target and doesn't just come
    // close.
    EXPECT_FLOAT_EQ(m_Gauge->m_NeedCurrencyCompletionImage->GetTransform()->LocalScale().x, m_Gauge->m_BigScale.x);
    StandAt(radius + 0.01f);
    Frames(1);
    EXPECT_EQ(m_Gauge->GetState(), State::VISIBLE_FAR);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(m_Gauge->m_NeedCurrencyCompletionImage->GetTransform()->LocalScale().x, m_Gauge->m_SmallScale.x);
    EXPECT_FLOAT_EQ(FillAlpha(), 1.0f);  // shrinking is no fade
}

TEST_F(NeedGaugeTest, ACompletedGaugeStaysHiddenUntilItIsGivenTheNextNeed) {
    Enter(3.0f);
    Seconds(0.3);
    Pay(m_Need, 10);
    // Paying the full 10 is followed by an explicit call, which hides the gauge at once but leaves
    // its fill at 1.
    m_Gauge->NeedCompleted();
    EXPECT_EQ(m_Gauge->GetState(), State::NOT_VISIBLE);
    EXPECT_FLOAT_EQ(m_Gauge->m_NeedCurrencyCompletionImage->FillAmount(), 1.0f);
    Leave();
    Enter(1.0f);  // coming back shows nothing
    Seconds(0.5);
    EXPECT_EQ(m_Gauge->GetState(), State::NOT_VISIBLE);
    EXPECT_FLOAT_EQ(FillAlpha(), 0.0f);

    // The next level: the old gauge stays full half a second, then shows the new need.
    NeedCurrency* next = NewNeed("Need1", 20);
    // The payment comes before Init, so its 0.15 s doesn't use up the half second of waiting: the
    // checks fall 0.4 s and 0.6 s after Init.
    Pay(next, 5);
    m_Gauge->Init(next, false);
    EXPECT_FLOAT_EQ(m_Gauge->TargetFill(), 1.0f);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(m_Gauge->TargetFill(), 1.0f);
    Seconds(0.2);
    EXPECT_FALSE(m_Gauge->IsCompleted());
    EXPECT_FLOAT_EQ(m_Gauge->Fill(), next->GetProgression());
    Frames(1);
    EXPECT_NE(m_Gauge->GetState(), State::NOT_VISIBLE);  // the astronaut is still there
    const float before = m_Gauge->TargetFill();
    Pay(next, 5);
    EXPECT_GT(m_Gauge->TargetFill(), before);  // it follows the new need
}

TEST_F(NeedGaugeTest, TheCurrentGoalShowsFromAfarAndStaysWhenTheAstronautLeaves) {
    // No trigger has fired yet, so being the goal is enough to show the gauge, and Leave then
    // can't hide it.
    m_Gauge->SetIsCurrentGoal(true);
    Frames(1);
    EXPECT_EQ(m_Gauge->GetState(), State::VISIBLE_FAR);
    Enter(3.0f);
    Leave();
    EXPECT_EQ(m_Gauge->GetState(), State::VISIBLE_FAR);
}

TEST_F(NeedGaugeTest, WithLinearProgressionTheGaugeNeverShows) {
    // The flag arrives after SetUp has initialised the gauge, and it outweighs both reasons to
    // show: being the goal and a player 1 unit away.
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate({{"LINEAR_PROGRESSION_ON_OFF", true}});
    m_Gauge->SetIsCurrentGoal(true);
    Enter(1.0f);
    Seconds(0.5);
    EXPECT_EQ(m_Gauge->GetState(), State::NOT_VISIBLE);
    EXPECT_FLOAT_EQ(FillAlpha(), 0.0f);
}

}  // namespace
