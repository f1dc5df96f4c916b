/*
 * Runs asteroid spots through their states and checks the fog zone that a metal item opens. A spot
 * outside the living area drops a ring, waits once all but one item are collected, lets an
 * asteroid fall and drops the next ring; inside the area it stops. The circle has no radius until
 * a test gives it one, and a spot is configured in full before its first step. Time is then
 * advanced just past each configured duration to see the next state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/CurrencySpot.h"
#include "gameplay/player/Currency_Metal.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/FogClearZone.h"
#include "support/game/FrameworkContent.h"

namespace {

// Asteroid spots and metal items over the build's content, with a living area of one
// circle of radius 5 at the origin.
class CurrencySpotTest : public production::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // A fixed seed makes the random placement of the items the same on each run.
        engine::Random::InitState(29);
        engine::AwakeBatch batch;
        m_Circles = engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>();
        m_Circle = engine::GameObject::Create("Bubble")->AddComponent<Circle>();
    }

    // Init goes first and Refresh then gives the radius. Calling Refresh alone later resizes the
    // circle during a test.
    void PlaceCircle(float _Radius) {
        m_Circle->Init(false, false);
        m_Circle->Refresh(_Radius);
    }

    CurrencySpot* MakeSpot(engine::Vector3 _At, int32_t _Count) {
        // The spot wakes when the batch closes on return, after its position, count and durations
        // are set. Its first ring is therefore built from these values.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("AsteroidSpot");
        go->GetTransform()->SetPosition(_At);
        auto* spot = go->AddComponent<CurrencySpot>();
        spot->m_CurrencyData = m_Wood;
        spot->m_AsteroidPrefab = engine::Resources::Load<engine::Template>("Templates/World/Asteroid");
        spot->m_Count = _Count;
        spot->m_RadiusRange = {1.5f, 3.0f};
        spot->m_WaitingDuration = 5.0f;
        spot->m_AsteroidDuration = 1.0f;
        spot->m_CurrencyDuration = 0.5f;
        return spot;
    }

    // Finds items through the spot's children, inactive ones included, so it relies on the spot
    // being their parent. Collected items may still be there and are skipped.
    static std::vector<Currency*> ItemsOf(CurrencySpot* _Spot) {
        std::vector<Currency*> items;
        for (Currency* item : _Spot->GetGameObject()->GetComponentsInChildren<Currency>(true))
            if (!item->IsCollected()) items.push_back(item);
        return items;
    }

    // As a member it is set up before SetUp runs and lasts for the whole test, so templates can be
    // loaded from the content folder at any point.
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
    CircleManager* m_Circles = nullptr;
    Circle* m_Circle = nullptr;
};

TEST_F(CurrencySpotTest, ASpotOutsideTheBubblesDropsARingAndANewOneOnceAllButOneAreCollected) {
    PlaceCircle(5.0f);
    const engine::Vector3 at{20.0f, 0.0f, 0.0f};
    CurrencySpot* spot = MakeSpot(at, 4);
    // The first ring is there after one short step, without the wait or the falling asteroid that
    // come before later rings.
    Rt().Step(0.02);
    ASSERT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
    std::vector<Currency*> ring = ItemsOf(spot);
    ASSERT_EQ(ring.size(), 4u);
    for (Currency* item : ring) {
        const float distance = engine::Vector3::Distance(item->GetTransform()->Position(), at);
        EXPECT_GE(distance, 1.5f - 1e-4f);
        EXPECT_LE(distance, 3.0f + 1e-4f);
        EXPECT_FALSE(m_Circles->IsPositionInside(item->GetTransform()->Position(), 0.0f));
    }

    // With a count of 4 the threshold is 4 - 1 = 3: two collected items change nothing, the third
    // starts the wait.
    ring[0]->Collect();
    ring[1]->Collect();
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
    ring[2]->Collect();
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::WAITING);
    EXPECT_EQ(spot->GetCollectedCount(), 3);

    // 5.1 s is just past the wait of 5 s, and the next 1.1 s just past the asteroid's fall of 1 s.
    Frames(5.1);
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATING);
    Frames(1.1);  // the asteroid has fallen
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
    Frames(0.6);  // the new ring has spread out
    std::vector<Currency*> items = ItemsOf(spot);
    EXPECT_EQ(items.size(), 5u);  // the last of the first ring is still there
    for (Currency* item : items) {
        const float distance = engine::Vector3::Distance(item->GetTransform()->Position(), at);
        EXPECT_GE(distance, 1.5f - 1e-4f);
    }
    // The left-over item counts for the new ring.
    ring[3]->Collect();
    // The count went back to zero with the new ring, so this item makes it 1 and not 4.
    EXPECT_EQ(spot->GetCollectedCount(), 1);
}

TEST_F(CurrencySpotTest, ASpotOfOneItemNeverDropsAgain) {
    CurrencySpot* spot = MakeSpot({20.0f, 0.0f, 0.0f}, 1);
    Rt().Step(0.02);
    ASSERT_EQ(ItemsOf(spot).size(), 1u);
    ItemsOf(spot).front()->Collect();
    // 8 s is longer than a whole cycle of 5 + 1 + 0.5 = 6.5 s, so a second ring would have shown
    // by now.
    Frames(8.0);
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
    EXPECT_TRUE(ItemsOf(spot).empty());
}

TEST_F(CurrencySpotTest, ASpotInsideACircleNeverDrops) {
    PlaceCircle(5.0f);
    // 2 units from the centre of a circle of radius 5, so the spot is refused on its first step.
    CurrencySpot* spot = MakeSpot({2.0f, 0.0f, 0.0f}, 4);
    Rt().Step(0.02);
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::NOTHING);
    EXPECT_TRUE(ItemsOf(spot).empty());
}

TEST_F(CurrencySpotTest, ASpotReachedByTheLivingAreaWhileWaitingStopsForGood) {
    PlaceCircle(5.0f);
    CurrencySpot* spot = MakeSpot({8.0f, 0.0f, 0.0f}, 2);
    Rt().Step(0.02);
    // With a count of 2, one collected item already leaves all but one and starts the wait.
    ItemsOf(spot).front()->Collect();
    ASSERT_EQ(spot->GetState(), CurrencySpot::State::WAITING);
    // The spot at 8 units was outside radius 5 and is inside radius 12. The area is looked at
    // again when the wait ends, so no asteroid falls, but the item already lying there stays.
    m_Circle->Refresh(12.0f);  // the bubble grows over it
    Frames(5.2);
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::NOTHING);
    EXPECT_EQ(ItemsOf(spot).size(), 1u);
}

TEST_F(CurrencySpotTest, AMetalItemOpensTheFogAroundItselfWhileItExists) {
    // The level has to exist before the item is created, because the fog zone is attached to it
    // and not to the item.
    Level* level = MakeLevel({m_Wood});
    auto* original = engine::Resources::Load<engine::Template>("Templates/Currencies/Currency_Metal");
    engine::GameObject* go = engine::Instantiate(original, engine::Vector3{6.0f, 1.5f, -2.0f},
                                                 engine::Quaternion::Identity());
    auto* metal = go->GetComponent<Currency_Metal>();
    ASSERT_NE(metal, nullptr);
    FogClearZone* zone = metal->m_FogClearZone.Get();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetTransform()->Parent(), level->GetTransform());
    // The zone takes x and z from the item but lies on the ground: y is 0, although the item
    // floats at 1.5.
    EXPECT_EQ(zone->GetTransform()->Position(), (engine::Vector3{6.0f, 0.0f, -2.0f}));
    ASSERT_TRUE(zone->m_Renderer);
    // The scale is a diameter, hence twice the radius.
    EXPECT_FLOAT_EQ(zone->m_Renderer->GetTransform()->LocalScale().x, 2.0f * metal->m_FogClearZoneRadius);

    // The zone is not a child of the item, so it would outlive it unless the item removes it. The
    // Ref shows whether that happened after the step.
    engine::Ref<engine::GameObject> zoneGo(zone->GetGameObject());
    metal->Destroy();
    Rt().Step(0.02);
    EXPECT_FALSE(zoneGo);
}

TEST_F(CurrencySpotTest, AMetalItemWithoutAFogTemplateCreatesNothing) {
    MakeLevel({m_Wood});
    // Zones are counted before and after, inactive ones included, so the check also catches one
    // that was created but not stored in the item.
    const size_t before = engine::Object::FindObjectsOfType<FogClearZone>(true).size();
    engine::GameObject* go = engine::GameObject::Create("Metal");
    auto* metal = go->AddComponent<Currency_Metal>();
    EXPECT_FALSE(metal->m_FogClearZone);
    EXPECT_EQ(engine::Object::FindObjectsOfType<FogClearZone>(true).size(), before);
    // Destroying an item that has no zone must work as well.
    metal->Destroy();
    Rt().Step(0.02);
}

}  // namespace
