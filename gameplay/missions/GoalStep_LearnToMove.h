#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/missions/GoalStep.h"

class TutorialJoystickView;

// Learn to move: the joystick hint shows until the astronaut has travelled a distance
// (summed frame by frame, however it moves).
class GoalStep_LearnToMove : public GoalStep {
public:
    // Designer-set, world units.
    float m_DistanceToReach = 5.0f;

    // Run time.
    float m_TravelledDistance = 0.0f;

    void Awake() override;
    void Begin() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine CountDistance();
    void End();

    engine::Ref<TutorialJoystickView> m_TutoView;
    engine::RoutineHandle m_Counting;
};
