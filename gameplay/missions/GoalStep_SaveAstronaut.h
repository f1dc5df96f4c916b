#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "gameplay/missions/GoalStep.h"

class BubbleSpot;
class Revivable_Worker;

// Rescue a stranded worker by inflating the bubble that frees it. The panel lists the
// bubble's needs ("%i" the designer's icon); the camera shows where the worker waits, then
// the bubble, then comes back. The step ends when the worker is revived for good.
class GoalStep_SaveAstronaut : public GoalStep_NeedResources {
public:
    // Designer-set.
    engine::Ref<Revivable_Worker> m_Astronauts;
    engine::Ref<BubbleSpot> m_BubbleSpot;
    std::string m_Icon;
    // Where the worker waits (the worker itself when unset).
    engine::Ref<engine::Transform> m_PointingSpot;

    // Run time: the camera has been on the bubble during the current pans.
    bool m_HasShownBubble = false;

    NeedCurrency* GetNeedCurrency() const override;
    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    engine::Transform* PointingSpot() const;
    // Astronaut to the worker's spot, the spot to the bubble, the bubble back to the astronaut.
    void PlayRescueCamera(bool _Replay);
    void PanToBubble();
    void PanBack();
    void BubbleNeedValidated();
    void OnSaveAstronaut();
    void End();

    engine::Subscription m_Validated;
    engine::Subscription m_WorkerRevived;
    engine::Subscription m_RescueReplay;
};
