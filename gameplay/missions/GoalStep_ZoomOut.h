#pragma once

#include "engine/FieldVisitor.h"
#include "gameplay/missions/GoalStep.h"

// Zoom out once with the HUD's zoom button (its hint shows meanwhile).
class GoalStep_ZoomOut : public GoalStep {
public:
    void Begin() override;
    void OnDestroy() override;

private:
    void OnZoomButtonUsed(bool _Status);
    void End();

    engine::Subscription m_ZoomUsed;
};
