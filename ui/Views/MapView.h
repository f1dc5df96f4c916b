#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector2.h"
#include "framework/Flow/GamePhase.h"
#include "ui/Views/View.h"

class SaveManager;

// The mini-map screen: a flat map of the current planet, its zones (lit once opened) and a
// marker where the astronaut stands. The planet's map is chosen when a level loads; the
// mini-map manager of the planet lights the zones and places the marker before it shows the
// screen. A tap anywhere frees the astronaut and closes the screen.
class MapView : public View<MapView> {
public:
    static constexpr const char* c_BlockOwner = "MiniMap";

    // The map of one planet: its drawing and its zones, numbered from 1 in list order.
    struct Map {
        engine::Ref<engine::UI::RectTransform> m_World;
        std::vector<engine::Ref<engine::GameObject>> m_Zones;
        void Fields(engine::FieldVisitor& _Visitor);
    };

    // Raised after a tap has closed the screen.
    engine::Event<> onMapOpened;

    // Designer-set.
    engine::Ref<engine::UI::RectTransform> m_WorldContainer;
    engine::Ref<engine::UI::RectTransform> m_PlayerSpot;
    std::vector<Map> m_MapZones;

    // Run time: index in m_MapZones of the current planet's map, -1 when none.
    int32_t m_CurrentMap = -1;

    // Lights zone _ZoneNb (from 1) of the current map; nothing without a map or such a zone.
    void ActivateZone(int32_t _ZoneNb);
    // The marker at (x × half the width, y × half the height) of the world container, for
    // a position given as fractions of the map's half size from its centre.
    void SetPlayerPos(engine::Vector2 _PosPercent);
    // The tap on the map.
    void OnMapClicked();
    // The map of that planet number becomes current: the others are hidden, its zones unlit.
    void SelectMap(int32_t _Level);
    const Map* CurrentMap() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);

    engine::Ref<SaveManager> m_SaveManager;
    engine::Subscription m_PhaseChanged;
};
