#pragma once

#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Routine.h"
#include "gameplay/player/Tool.h"

// A cutter (axe, pickaxe): loops the grinder's state m_PlayerStateName and hits at fixed
// points of it, once every m_GrindFrequency seconds. The first hit lands
// m_GrindFrequency × m_PlayerStateHitPercents[0] after Play.
class Tool_Cut : public Tool {
public:
    // Designer-set: ascending normalised times below 1 (at least one).
    std::vector<float> m_PlayerStateHitPercents;
    std::string m_HitSound;

    void Play(IGrinder* _Grinder) override;
    void Stop() override;

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine CutRoutine();
};
