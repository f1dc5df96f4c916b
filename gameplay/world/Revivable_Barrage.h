#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "gameplay/world/Revivable_Repairable.h"

// A barricade of rocks across a way: once repaired its obstacle stops blocking the
// navigation and its rocks are gone.
class Revivable_Barrage : public Revivable_Repairable {
public:
    // Designer-set.
    engine::Ref<engine::NavMeshObstacle> m_Blocker;
    std::vector<engine::Ref<engine::GameObject>> m_ToRemoveWhileSending;
    std::vector<engine::Ref<engine::GameObject>> m_LastRockToRemove;

    std::string TimeReduceRvKey() const override { return "BarrageTimeReduce"; }
    void RefreshState() override;
    void Validate() override;

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void Clear();
};
