#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalDependency.h"
#include "gameplay/world/Revivable.h"
#include "game/missions/MissionFixture.h"

namespace {

using outpost::missiontest::MissionTest;

class GoalCompanionsTest : public MissionTest {};

TEST_F(GoalCompanionsTest, TheArrowSpinsAndBlinksItsSeriesAfterEachIdleDelay) {
    engine::GameObject* go = engine::GameObject::Create("Arrow");
    engine::GameObject* model = engine::GameObject::Create("Model", go->GetTransform());
    engine::Material yellow;
    engine::Material white;
    auto* arrow = go->AddComponent<GoalArrow>();
    arrow->m_ModelTr = model->GetTransform();
    arrow->m_ModelMatYellow = &yellow;
    arrow->m_ModelMatWhite = &white;
    arrow->m_BlinkDelay = 1.0f;
    arrow->m_BlinkNb = 2.0f;
    arrow->m_BlinkDuration = 0.5f;
    arrow->m_RotSpeed = 90.0f;

    Frames(30);  // half a second: idle, a quarter turn's half
    EXPECT_FALSE(arrow->IsBlinking());
    EXPECT_NEAR(model->GetTransform()->EulerAngles().y, 45.0f, 1.0f);
    float lowest = 1.0f;
    int seriesStarts = 0;
    bool was = false;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        if (arrow->IsBlinking() && !was) ++seriesStarts;
        was = arrow->IsBlinking();
        lowest = std::min(lowest, yellow.GetMainColor().a);
        EXPECT_FLOAT_EQ(yellow.GetMainColor().a, white.GetMainColor().a);
    }
    // The first series starts after 1 s; each lasts 1 s (two blinks) and the next follows
    // 1.5 s of idle time: by 6.5 s, series have started at 1, 3.5 and 6 s.
    EXPECT_EQ(seriesStarts, 3);
    EXPECT_NEAR(lowest, 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(yellow.GetMainColor().r, 1.0f);  // the other channels stay
}

TEST_F(GoalCompanionsTest, TheHintZoneNamesTheMissionToReachAndGoesOnceItsMissionsAreBehind) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}, {"LINEAR_PROGRESSION_ON_OFF", true}});
    MakeLevel(4);
    auto* element = engine::GameObject::Create("Machine")->AddComponent<Revivable>();
    element->GetTransform()->SetPosition({5.0f, 0.0f, 2.0f});
    engine::GameObject* zoneGo = engine::GameObject::Create("Hint");
    auto* zone = zoneGo->AddComponent<GoalDependency>();
    zone->m_LinkedElement = element;
    zone->m_GoalSteps = {m_Steps[2], m_Steps[3]};
    m_Level->CheckGoals();
    Frames(1);  // Start: keeps the steps ahead and follows the element
    EXPECT_EQ(zone->m_GoalIndex, (std::vector<int32_t>{2, 3}));
    EXPECT_FLOAT_EQ(zoneGo->GetTransform()->Position().x, 5.0f);

    struct Case {
        int completeUpTo;  // steps completed before the check
        bool shows;
        int32_t required;
    };
    // On mission 1 the hint names mission 3; on mission 3 (listed) none; on mission 4, the
    // last listed one, none either; then the zone is gone.
    for (const Case& c : {Case{0, true, 2}, Case{1, true, 2}, Case{2, false, 0}, Case{3, false, 0}}) {
        SCOPED_TRACE(c.completeUpTo);
        while (m_Level->GetCurrentGoalIndex() < c.completeUpTo) m_Steps[static_cast<size_t>(m_Level->GetCurrentGoalIndex())]->Complete();
        EXPECT_EQ(zone->NeedToDisplayMessage(), c.shows);
        if (c.shows) {
            EXPECT_EQ(zone->GetGoalRequired(m_Level->GetCurrentGoalIndex()), c.required);
        }
    }
    m_Steps[3]->Complete();
    zone->NeedToDisplayMessage();
    EXPECT_TRUE(zoneGo->ActiveSelf());  // the last step is still in the level's index
    // Without linear progression, a zone that guards no worker says nothing.
    Tunables({{"LINEAR_PROGRESSION_ON_OFF", false}});
    EXPECT_FALSE(zone->NeedToDisplayMessage());
}

}  // namespace
