#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class MapView;

// Open the mini-map: in the normal view the zoom hint shows, once zoomed out the mini-map
// button's hint; the step ends when the map screen is closed after opening.
class GoalStep_OpenMiniMap : public GoalStep {
public:
    void Awake() override;
    void Begin() override;
    void OnDestroy() override;

private:
    void OnZoomStatus(bool _Status);
    void End();

    engine::Ref<MapView> m_MapView;
    engine::Subscription m_ZoomUsed;
    engine::Subscription m_ZoomChanged;
    engine::Subscription m_MapOpened;
};
