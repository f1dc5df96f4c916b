/*
 * Checks the report that finds callbacks, the "ports", which nobody has filled after the scene has
 * loaded. The ports are static members of the gameplay classes and outlive a single test, so the
 * fixture copies them before each test and puts them back afterwards. One test empties them all to
 * see the full list of names, the other fills them all and then removes one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "framework/Flow/ScenePorts.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/world/BubbleSpot.h"

namespace {

// The game's ports as the scene "Game" leaves them: each one is declared, and one left empty
// is a content error naming it.
class ScenePortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Bubble = BubbleSpot::s_Ports;
        m_Step = GoalStep::s_Ports;
        m_Tracker = TrackerManager::s_Ports;
        engine::ContentLog::ResetErrorCount();
    }
    void TearDown() override {
        BubbleSpot::s_Ports = m_Bubble;
        GoalStep::s_Ports = m_Step;
        TrackerManager::s_Ports = m_Tracker;
        engine::ContentLog::ResetErrorCount();
    }
    // The returned numbers play no part in the checks, which look only at whether a port is
    // filled. A new port needs a line here, or the expected count of zero below no longer holds.
    static void FillAll() {
        BubbleSpot::s_Ports.IncreaseCustomEvents = [] {};
        BubbleSpot::s_Ports.BubbleRVTimeReductionHours = [] { return 1; };
        BubbleSpot::s_Ports.MinBubbleTimerDurationForRV = [] { return 10; };
        GoalStep::s_Ports.SetTutoDone = [] {};
        TrackerManager::s_Ports.GameplayDuration = [] { return 0.0f; };
    }

    BubbleSpot::Ports m_Bubble;
    GoalStep::Ports m_Step;
    TrackerManager::Ports m_Tracker;
    engine::LogCapture m_Log;
};

TEST_F(ScenePortsTest, EveryPortOfTheGameIsDeclared) {
    BubbleSpot::s_Ports = {};
    GoalStep::s_Ports = {};
    TrackerManager::s_Ports = {};
    std::vector<std::string> empty = ScenePorts::EmptyPorts();
    // Sorted so that the comparison does not depend on the order in which the ports are listed.
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(empty, (std::vector<std::string>{"BubbleSpot::s_Ports.BubbleRVTimeReductionHours",
                                               "BubbleSpot::s_Ports.IncreaseCustomEvents",
                                               "BubbleSpot::s_Ports.MinBubbleTimerDurationForRV",
                                               "GoalStep::s_Ports.SetTutoDone",
                                               "TrackerManager::s_Ports.GameplayDuration"}));
}

TEST_F(ScenePortsTest, APortLeftEmptyIsAContentErrorNamingIt) {
    FillAll();
    // The filled state is checked first, so the single error below can only come from the port
    // emptied after it.
    EXPECT_EQ(ScenePorts::ReportEmptyPorts(), 0);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);

    GoalStep::s_Ports.SetTutoDone = nullptr;
    // The return value, the error counter and the log line must agree on the one empty port.
    EXPECT_EQ(ScenePorts::ReportEmptyPorts(), 1);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error),
              std::vector<std::string>{"The port GoalStep::s_Ports.SetTutoDone is still empty once the scene \"Game\" has "
                                       "loaded: nothing fills it"});
}

}  // namespace
