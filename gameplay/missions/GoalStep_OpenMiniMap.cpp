/*
 * Leads the player to the map in two hints, zoom button first and mini-map button second. Begin
 * subscribes to the camera's zoom events, which swap the hints through OnZoomStatus, and to the
 * map view's onMapOpened, which runs End.
 */
#include "gameplay/missions/GoalStep_OpenMiniMap.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"
#include "ui/Views/MapView.h"
#include "ui/Views/ProgressionView.h"

void GoalStep_OpenMiniMap::Awake() {
    GoalStep::Awake();
    m_MapView = SingletonMB<MapView>::Instance();
}

void GoalStep_OpenMiniMap::Begin() {
    GoalStep::Begin();
    ShowPanel(false);
    ProgressionView* hud = m_ProgressionView.Get();
    // Starting hint when there is no camera; with one, OnZoomStatus below decides again.
    if (hud) hud->EnableZoomTuto(true);
    MainCamera* camera = m_MainCamera.Get();
    if (camera) {
        m_ZoomUsed = camera->onZoomButtonUsed.Subscribe([this](bool _Status) { OnZoomStatus(_Status); });
        m_ZoomChanged = camera->onZoomStatusChanged.Subscribe([this](bool _Status) { OnZoomStatus(_Status); });
        // Applies the present status without waiting for an event, so a camera already zoomed out
        // gets the mini-map hint at once.
        OnZoomStatus(camera->m_ZoomStatus);
    }
    if (!m_MapView) m_MapView = SingletonMB<MapView>::Instance();
    if (MapView* map = m_MapView.Get()) m_MapOpened = map->onMapOpened.Subscribe([this] { End(); });
}

// true: the normal view, the zoom button is the way; false: zoomed out, the mini-map.
void GoalStep_OpenMiniMap::OnZoomStatus(bool _Status) {
    if (ProgressionView* hud = m_ProgressionView.Get()) {
        hud->EnableZoomTuto(_Status);
        hud->EnableMiniMapTuto(!_Status);
    }
}

void GoalStep_OpenMiniMap::End() {
    // Unsubscribed before the hints go off, so a later zoom cannot switch one on again.
    m_ZoomUsed.Unsubscribe();
    m_ZoomChanged.Unsubscribe();
    m_MapOpened.Unsubscribe();
    if (ProgressionView* hud = m_ProgressionView.Get()) {
        hud->EnableZoomTuto(false);
        hud->EnableMiniMapTuto(false);
    }
    EndLogic();
}

void GoalStep_OpenMiniMap::OnDestroy() {
    m_ZoomUsed.Unsubscribe();
    m_ZoomChanged.Unsubscribe();
    m_MapOpened.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_OpenMiniMap)
