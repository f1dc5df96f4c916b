/*
 * Exercises the path from a planet's mini-map to the map screen: loading a level picks the
 * planet's map and darkens its zones, and displaying the mini-map lights zones, places the
 * player's marker and blocks the player until a tap. SetUp builds the screen by hand, then tests
 * choose a level with Loading before they add zones or open the map, because the current map
 * decides which zones can light. Lit turns the zones' active flags into a short string for
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/RectTransform.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Meta/MiniMap.h"
#include "gameplay/world/Meta/MiniMap_Zone.h"
#include "support/game/GameTestFixture.h"
#include "ui/Views/MapView.h"

namespace {

using engine::UI::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The mini-map screen with three planet maps of two, three and one zones, over a world
// area of 800 x 600; the astronaut; the planet's mini-map of 40 units from centre to edge,
// centred on (10, 0, -5).
class MiniMapTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        // Lives until SetUp returns, so the view and the mini-map wake with their containers,
        // zones and sizes already assigned.
        engine::AwakeBatch batch;
        m_Player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        RectTransform* screen = RectTransform::Create("MapView");
        engine::GameObject* go = screen->GetGameObject();
        go->AddComponent<engine::UI::Canvas>();
        go->AddComponent<engine::UI::CanvasGroup>();
        go->AddComponent<engine::UI::GraphicRaycaster>();
        m_View = go->AddComponent<MapView>();
        m_View->m_WorldContainer = RectTransform::Create("World", go->GetTransform());
        m_View->m_WorldContainer->SetSizeDelta(Vector2(800, 600));
        m_View->m_PlayerSpot = RectTransform::Create("Player", m_View->m_WorldContainer->GetTransform());
        // The counts differ from map to map, so the length of the string from Lit also gives away
        // a wrongly chosen map.
        const int32_t zones[] = {2, 3, 1};
        for (int32_t m = 0; m < 3; ++m) {
            MapView::Map map;
            map.m_World = RectTransform::Create("Map" + std::to_string(m), m_View->m_WorldContainer->GetTransform());
            for (int32_t z = 0; z < zones[m]; ++z)
                map.m_Zones.emplace_back(
                    RectTransform::Create("Zone" + std::to_string(m) + std::to_string(z + 1), map.m_World->GetTransform())
                        ->GetGameObject());
            m_View->m_MapZones.push_back(map);
        }
        m_MiniMap = engine::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
        m_MiniMap->m_Size = 40.0f;
        // The offset is the negated centre, because it is added to the player's position: a player
        // at (10, 0, -5) gives 10 - 10 and -5 + 5, the middle of the map.
        m_MiniMap->m_Offset = Vector2(-10.0f, 5.0f);
    }

    // A zone of the planet with its bubble spots, `_Inflated` of them inflated.
    MiniMap_Zone* AddZone(int32_t _Number, int32_t _Bubbles, int32_t _Inflated) {
        auto* zone = engine::GameObject::Create("MiniZone" + std::to_string(_Number))->AddComponent<MiniMap_Zone>();
        zone->m_AssociatedZone = _Number;
        for (int32_t k = 0; k < _Bubbles; ++k) {
            auto* bubble = engine::GameObject::Create("Bubble" + std::to_string(_Number) + "_" + std::to_string(k))
                               ->AddComponent<BubbleSpot>();
            // A spot inflated from the start of the planet.
            bubble->m_Levels.resize(1);
            // The first _Inflated spots get the flag. With 2 bubbles and 1 inflated, spot 0 is
            // inflated and spot 1 is not.
            bubble->m_InflatedAtStart = k < _Inflated;
            bubble->Initialize(nullptr);
            zone->m_AssociatedBubble.emplace_back(bubble);
        }
        m_MiniMap->m_MiniMapZones.emplace_back(zone);
        return zone;
    }
    // One character per zone in list order, "1" when active: with three zones and the second lit,
    // the result is "010". Having no current map gives a text of its own, which can't be mistaken
    // for a map without zones.
    std::string Lit() const {
        std::string out;
        const MapView::Map* map = m_View->CurrentMap();
        if (!map) return "no map";
        for (const engine::Ref<engine::GameObject>& zone : map->m_Zones) out += zone->ActiveSelf() ? "1" : "0";
        return out;
    }
    void Loading(int32_t _Level) {
        // The level is stored before the phase change is announced, so that whatever picks the map
        // on that event reads the new level.
        Store().Save("Level", platform::SaveValue(_Level), SaveManager::c_PlayerFile);
        FSMManager::onGamePhaseChanged.Invoke(GamePhase::INITIALIZE, GamePhase::LOADING);
    }

    SaveManager* m_Save = nullptr;
    Player* m_Player = nullptr;
    MapView* m_View = nullptr;
    MiniMap* m_MiniMap = nullptr;
};

TEST_F(MiniMapTest, EachLoadingShowsThePlanetsMapWithItsZonesUnlit) {
    struct Case {
        int32_t level;
        int32_t map;
    };
    // Levels 2 and 5 share the second map, 6 moves to the third and 7 comes back to the first, so
    // the sequence wraps instead of running past the last map.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{5, 1}, Case{6, 2}, Case{7, 0}}) {
        // Lights the zones of all maps first, so the zeros expected below have to come from the
        // loading and can't be left from an earlier state.
        for (MapView::Map& map : m_View->m_MapZones)
            for (engine::Ref<engine::GameObject>& zone : map.m_Zones) zone->SetActive(true);
        Loading(c.level);
        ASSERT_EQ(m_Save->GetLevel(), c.level);
        EXPECT_EQ(m_View->m_CurrentMap, c.map) << "level " << c.level;
        for (int32_t m = 0; m < 3; ++m)
            EXPECT_EQ(m_View->m_MapZones[static_cast<size_t>(m)].m_World->GetGameObject()->ActiveSelf(), m == c.map);
        EXPECT_EQ(Lit(), std::string(m_View->CurrentMap()->m_Zones.size(), '0'));
    }
}

TEST_F(MiniMapTest, ZonesLightByNumberFromOneAndNumbersOutsideTheMapDoNothing) {
    Loading(2);
    // Of these numbers just 2 lies within 1 to 3. It lights index 1, the second zone, and the
    // three others must neither light a neighbour nor index outside the list.
    for (int32_t number : {0, -1, 4, 2}) m_View->ActivateZone(number);
    EXPECT_EQ(Lit(), "010");
    m_View->m_MapZones.clear();
    Loading(2);
    EXPECT_EQ(m_View->CurrentMap(), nullptr);
    m_View->ActivateZone(1);  // no map: nothing to light, nothing breaks
}

TEST_F(MiniMapTest, OpeningHoldsTheAstronautLightsZonesOfInflatedBubblesAndPlacesTheMarker) {
    Loading(2);  // the map of three zones
    AddZone(1, 2, 0);
    // Zone 3 is added second, so lighting by position in the list would give "010" in place of the
    // expected "001". One inflated spot out of two is enough to light it.
    AddZone(3, 2, 1);
    AddZone(2, 1, 0);
    m_Player->GetTransform()->SetPosition(Vector3(30.0f, 0.0f, 15.0f));
    m_MiniMap->DisplayMiniMap();
    EXPECT_EQ(Lit(), "001");
    EXPECT_TRUE(m_View->IsVisible());
    EXPECT_TRUE(m_Player->IsBlockedBy(MapView::c_BlockOwner));
    // ((30 - 10) / 40, (15 + 5) / 40) = (0.5, 0.5) of the half size.
    EXPECT_EQ(m_View->m_PlayerSpot->AnchoredPosition(), Vector2(200.0f, 150.0f));
}

TEST_F(MiniMapTest, WithNoInflatedBubbleTheMapOpensUnlitButStillShowsTheAstronaut) {
    Loading(1);
    AddZone(1, 1, 0);
    AddZone(2, 3, 0);
    m_Player->GetTransform()->SetPosition(Vector3(-10.0f, 0.0f, -25.0f));
    m_MiniMap->DisplayMiniMap();
    EXPECT_EQ(Lit(), "00");
    EXPECT_TRUE(m_View->IsVisible());
    // (-10 - 10) / 40 and (-25 + 5) / 40 are both -0.5. Times the half size of 400 by 300, that
    // gives -200 and -150.
    EXPECT_EQ(m_View->m_PlayerSpot->AnchoredPosition(), Vector2(-200.0f, -150.0f));
}

TEST_F(MiniMapTest, ATapFreesOnlyTheMapsHoldClosesTheScreenAndThenTellsListeners) {
    Loading(1);
    // A hold under another owner's name, taken before the map opens. Holds are kept per owner, so
    // closing the map must not release this one.
    m_Player->SetBlocked(true, true, "Camera");
    m_MiniMap->DisplayMiniMap();
    bool hiddenWhenTold = false;
    int32_t told = 0;
    engine::Subscription listen = m_View->onMapOpened.Subscribe([&] {
        ++told;
        // Visibility is sampled inside the listener, since checking it after the click could not
        // tell whether the screen closed before or after the event.
        hiddenWhenTold = !m_View->IsVisible();
    });
    m_View->OnMapClicked();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(hiddenWhenTold);
    EXPECT_FALSE(m_Player->IsBlockedBy(MapView::c_BlockOwner));
    EXPECT_TRUE(m_Player->IsBlocked());  // the other hold stays
    m_Player->SetBlocked(false, true, "Camera");
    EXPECT_FALSE(m_Player->IsBlocked());
}

}  // namespace
