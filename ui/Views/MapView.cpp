/*
 * Chooses the planet's map when the game enters the LOADING phase and keeps its index in
 * m_CurrentMap, which the zone calls rely on. SelectMap unlights the zones of the map it picks, so
 * ActivateZone has to come after it or its effect is lost. The marker does not depend on the
 * chosen map: it is placed from the size of m_WorldContainer alone. A tap lifts the player's block
 * under c_BlockOwner, hides the screen and then raises onMapOpened.
 */
#include "ui/Views/MapView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Player.h"

OUTPOST_REGISTER_COMPONENT(MapView)
[[maybe_unused]] static const bool s_MapViewMethods = [] {
    engine::MethodRegistry::Register("OnMapClicked", &MapView::OnMapClicked);
    return true;
}();

namespace {

void SetObjectActive(engine::GameObject* _Object, bool _Active) {
    if (_Object) _Object->SetActive(_Active);
}

}  // namespace

void MapView::Map::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_World", m_World);
    _Visitor.Field("m_Zones", m_Zones);
}

void MapView::Awake() {
    View::Awake();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    // The event belongs to the FSMManager class, so no instance is needed here. The handler
    // captures this, hence the unsubscribe in OnDestroy.
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void MapView::OnDestroy() {
    m_PhaseChanged.Unsubscribe();
    View::OnDestroy();
}

void MapView::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    if (_NewPhase != GamePhase::LOADING) return;
    // Awake may have found no save manager, so it is looked up again; with still none, level 1 is
    // used.
    if (!m_SaveManager) m_SaveManager = SingletonMB<SaveManager>::Instance();
    SaveManager* save = m_SaveManager.Get();
    SelectMap(save ? save->GetLevel() : 1);
}

void MapView::SelectMap(int32_t _Level) {
    const int32_t count = static_cast<int32_t>(m_MapZones.size());
    if (count == 0) {
        m_CurrentMap = -1;
        return;
    }
    // Levels count from 1 and wrap round the list: with 3 maps, level 3 gives index 2 and level 4
    // gives 0. The remainder keeps its sign, so level 0 gives -1, which the next line raises to 2.
    int32_t index = (_Level - 1) % count;
    if (index < 0) index += count;
    m_CurrentMap = index;
    for (int32_t k = 0; k < count; ++k) {
        engine::UI::RectTransform* world = m_MapZones[static_cast<size_t>(k)].m_World.Get();
        SetObjectActive(world ? world->GetGameObject() : nullptr, k == index);
    }
    for (const engine::Ref<engine::GameObject>& zone : m_MapZones[static_cast<size_t>(index)].m_Zones)
        SetObjectActive(zone.Get(), false);
}

const MapView::Map* MapView::CurrentMap() const {
    // The upper bound is tested as well, because m_MapZones is public and may change after a map
    // was selected.
    if (m_CurrentMap < 0 || m_CurrentMap >= static_cast<int32_t>(m_MapZones.size())) return nullptr;
    return &m_MapZones[static_cast<size_t>(m_CurrentMap)];
}

void MapView::ActivateZone(int32_t _ZoneNb) {
    const Map* map = CurrentMap();
    if (!map || _ZoneNb < 1 || _ZoneNb > static_cast<int32_t>(map->m_Zones.size())) return;
    SetObjectActive(map->m_Zones[static_cast<size_t>(_ZoneNb - 1)].Get(), true);
}

void MapView::SetPlayerPos(engine::Vector2 _PosPercent) {
    engine::UI::RectTransform* marker = m_PlayerSpot.Get();
    engine::UI::RectTransform* world = m_WorldContainer.Get();
    if (!marker || !world) return;
    const engine::Rect rect = world->GetRect();
    // In a container 400 wide, x = 0.5 gives 100. Nothing is clamped, so 1.5 gives 300, past the
    // half width of 200.
    marker->SetAnchoredPosition(engine::Vector2(_PosPercent.x * rect.width * 0.5f, _PosPercent.y * rect.height * 0.5f));
}

void MapView::OnMapClicked() {
    if (Player* player = SingletonMB<Player>::Instance()) player->SetBlocked(false, false, c_BlockOwner);
    Hide();
    onMapOpened.Invoke();
}

void MapView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_WorldContainer", m_WorldContainer);
    _Visitor.Field("m_PlayerSpot", m_PlayerSpot);
    _Visitor.Field("m_MapZones", m_MapZones);
}
