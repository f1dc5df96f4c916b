#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_Worker.h"
#include "gameplay/world/Revivable_WorkerHouse.h"
#include "support/game/GameSceneFixture.h"

namespace {

using State = Revivable_Worker::State;

// Planet 1's stranded worker: rescued by the south bubble, it walks to its house beyond the
// north bubble, works the tree for it once it is repaired, and the house fills while away.
class PlanetOneWorkerTest : public outpost::gametest::GameSceneTest {
protected:
    void Play() {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(1));
        Equipped();
    }
    void Equipped() {
        EquipAstronaut();
        m_Worker = Find<Revivable_Worker>("RescuedWorker");
        m_House = Find<Revivable_WorkerHouse>("WorkerHouse");
        ASSERT_TRUE(m_Worker && m_House);
        RunFrames(2);
    }
    void EquipAstronaut() { m_Stack = Equip(m_Player, 300); }
    void Pay(NeedCurrency* _Need) {
        ASSERT_NE(_Need, nullptr);
        for (const NeedCurrency::Need& need : _Need->m_Needs) m_Stack->GiveCurrency(need.m_Data.Get(), need.GetRemCount());
        MoveTo(_Need->GetTransform()->Position());
        ASSERT_TRUE(RunUntil([&] { return _Need->IsValidated(); }, 8.0));
        MoveTo({2.0f, 0.0f, 0.0f});
    }
    void Inflate(const std::string& _Spot) {
        BubbleSpot* spot = Find<BubbleSpot>(_Spot);
        ASSERT_NE(spot, nullptr);
        Pay(spot->GetNeedCurrency());
        ASSERT_TRUE(RunUntil([&] { return spot->IsInflated(); }, 2.0));
    }
    // The astronaut leaves the game: the date is written, the files kept.
    void QuitAndComeBackAfter(double _Minutes) {
        Save()->SetLastDateTime(m_Now);
        Save()->StoreCachedFiles();
        m_Now = m_Now.AddMinutes(_Minutes);
        SetWallClock(m_Now);
        ASSERT_NO_FATAL_FAILURE(Restart());
        Equipped();
    }
    CurrencyZone* Grid() const { return m_House->m_CurrencyZone.Get(); }

    Revivable_Worker* m_Worker = nullptr;
    Revivable_WorkerHouse* m_House = nullptr;
    platform::DateTime m_Now{2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc};
};

}  // namespace

TEST_F(PlanetOneWorkerTest, TheRescuedWorkerWalksHomeWorksForItsHouseAndTheHouseFillsWhileAway) {
    SetWallClock(m_Now);
    Play();
    EXPECT_EQ(m_Worker->GetState(), State::NEED_HELP);
    EXPECT_FALSE(Grid()->IsEnabled());  // not repaired: no grid
    const engine::Vector3 stranded = m_Worker->GetTransform()->Position();

    Inflate("Bubble_North");
    ASSERT_TRUE(RunUntil([&] { return m_House->IsRevived(); }, 5.0));
    Inflate("SouthCloseBubble");
    ASSERT_TRUE(RunUntil([&] { return m_Worker->IsRevived(); }, 5.0));
    EXPECT_TRUE(m_Worker->m_EmojiInstance);  // the rescue shows
    ASSERT_TRUE(RunUntil([&] { return m_Worker->GetState() == State::GO_TO_HOUSE; }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return m_Worker->GetState() == State::WAITING_REPAIRED; }, 20.0));
    engine::Vector3 home = m_House->GetWorkerTarget();
    engine::Vector3 at = m_Worker->GetTransform()->Position();
    EXPECT_LT(engine::Vector2(at.x - home.x, at.z - home.z).Magnitude(), 0.5f);
    EXPECT_GT((at - stranded).Magnitude(), 10.0f);
    Seconds(2.0);
    EXPECT_EQ(m_Worker->GetState(), State::WAITING_REPAIRED);  // the house is not repaired yet

    Pay(m_House->m_NeedCurrency.Get());
    ASSERT_TRUE(m_House->IsRepaired());
    EXPECT_TRUE(Grid()->IsEnabled());
    ASSERT_TRUE(RunUntil([&] { return m_Worker->GetState() == State::COLLECT; }, 20.0));
    ASSERT_TRUE(RunUntil([&] { return m_Worker->GetState() == State::RETURN_TO_WORKER_HOUSE; }, 10.0));
    EXPECT_TRUE(m_Worker->m_Currency);  // one item carried
    ASSERT_TRUE(RunUntil([&] { return Grid()->GetNbSpotTaken() == 1; }, 20.0));
    EXPECT_EQ(Grid()->GetSavedCount(), 1);
    EXPECT_EQ(m_Worker->GetState(), State::GO_TO_EXPLOITABLE);

    // Twenty minutes away: two items (one per 500 s).
    QuitAndComeBackAfter(20.0);
    EXPECT_TRUE(m_House->IsRepaired());
    EXPECT_TRUE(m_Worker->IsRevived());  // placed at its house at load, and back to work
    EXPECT_EQ(m_Worker->GetState(), State::GO_TO_EXPLOITABLE);
    EXPECT_EQ(Grid()->GetNbSpotTaken(), 3);
    EXPECT_EQ(Grid()->GetSavedCount(), 3);

    // A day and an hour away: the whole time counts and fills the grid, never beyond it.
    QuitAndComeBackAfter(25.0 * 60.0);
    EXPECT_EQ(Grid()->GetNbSpot(), 6);
    EXPECT_EQ(Grid()->GetNbSpotTaken(), 6);
    EXPECT_EQ(Grid()->GetSavedCount(), 6);
    // A full grid keeps the worker waiting at its house.
    Seconds(2.0);
    EXPECT_EQ(m_Worker->GetState(), State::WAITING_REPAIRED);
}
