/*
 * Walks a NavMeshAgent over a U-shaped mesh and checks where it is after each step, how its path
 * state changes and what it refuses. SetUp adds the mesh first, then places the object and only
 * then gives it the agent, since the agent finds its place on the mesh as it is added. A
 * destination is accepted at once but its path is ready only after the next step, so the tests
 * call Rt().Step before they look at movement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {

class Agents : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // A U-shaped walk: down the left arm, along the bottom, up the right arm.
        m_data.AddPolygon({{0, 0, 2}, {2, 0, 2}, {2, 0, 10}, {0, 0, 10}});
        // The arms cover x 0 to 2 and 8 to 10, both from z = 2 to 10. Between them, above z = 2,
        // lies a gap 6 wide that the agent must go around.
        m_data.AddPolygon({{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}});
        m_data.AddPolygon({{8, 0, 2}, {10, 0, 2}, {10, 0, 10}, {8, 0, 10}});
        NavMesh::AddNavMeshData(&m_data);
        walker = GameObject::Create("Walker");
        // Starts 0.3 above the floor, near the top of the left arm.
        walker->GetTransform()->SetPosition({1, 0.3f, 9});
        agent = walker->AddComponent<NavMeshAgent>();
        agent->SetSpeed(4);
        // At 20 per second squared the agent needs 0.2 s to reach its speed of 4.
        agent->SetAcceleration(20);
        agent->SetAngularSpeed(720);
    }
    Vector3 Position() const { return walker->GetTransform()->Position(); }

    NavMeshData m_data;
    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(Agents, WalksTheRouteAndStopsWithinTheStoppingDistance) {
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(Position() == Vector3(1, 0, 9));  // placed on the floor
    agent->SetStoppingDistance(0.5f);
    ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
    // Until a step has run the route is unknown, and the remaining distance reads as infinite, not
    // as 0, so it cannot be mistaken for an arrival.
    EXPECT_TRUE(agent->PathPending());
    EXPECT_EQ(agent->RemainingDistance(), Mathf::Infinity);

    // From (1, 9) to the inner corner (2, 2) is 1 across and 7 down, the root of 50. The way up
    // the right arm is the same, with 6 along the bottom between them: about 20.14 in all.
    const float routeLength = 2 * std::sqrt(50.0f) + 6.0f;
    float previous = Mathf::Infinity;
    float lowestX = 10, lowestZ = 10;
    int frames = 0;
    bool arrived = false;
    // 600 frames are 10 s, about twice what the walk needs, so an agent that gets stuck ends the
    // loop instead of hanging the test.
    for (; frames < 600 && !arrived; ++frames) {
        Rt().Step(1.0 / 60.0);
        ASSERT_FALSE(agent->PathPending());
        ASSERT_TRUE(agent->HasPath());
        float remaining = agent->RemainingDistance();
        if (frames == 0) {
            EXPECT_NEAR(remaining, routeLength, 0.1f);
        }
        EXPECT_LE(remaining, previous + 1e-4f);
        EXPECT_LE(agent->Velocity().Magnitude(), 4.0f + 1e-4f);
        previous = remaining;
        Vector3 p = Position();
        lowestZ = std::min(lowestZ, p.z);
        lowestX = std::min(lowestX, p.x);
        // Never off the walkable U.
        EXPECT_TRUE(p.z <= 2.0001f || p.x <= 2.0001f || p.x >= 7.9999f) << p.x << "," << p.z;
        // Being near enough is not sufficient: the agent must also have come to a full stop, or
        // the checks below would read a position that still changes.
        arrived = remaining <= agent->StoppingDistance() + 1e-3f && agent->Velocity().Magnitude() == 0.0f;
    }
    ASSERT_TRUE(arrived) << "remaining " << agent->RemainingDistance();
    // 20.14 at speed 4 and 60 frames per second is 302 frames. The window around it leaves room
    // for the 0.5 not walked and for the time spent getting up to speed.
    EXPECT_GT(frames, static_cast<int>(routeLength / 4 * 60) - 5);  // not faster than its speed
    EXPECT_LT(frames, static_cast<int>(routeLength / 4 * 60) + 40);
    EXPECT_NEAR(lowestZ, 2.0f, 1e-3f);  // it turned at the inner corners
    EXPECT_NEAR(Vector3::Distance(Position(), {9, 0, 9}), 0.5f, 1e-3f);
    // Arriving does not clear the path.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // It faces where it walked last: from the inner corner (8, 2) up the right arm.
    EXPECT_TRUE((walker->GetTransform()->Forward() - Vector3(1, 0, 7).Normalized()).Magnitude() < 1e-3f);
    Rt().Step(1.0 / 60.0);
    EXPECT_NEAR(Vector3::Distance(Position(), {9, 0, 9}), 0.5f, 1e-3f);  // it stays put
}

TEST_F(Agents, StoppedAgentsHoldStillAndResetPathForgetsTheRoute) {
    agent->SetDestination({9, 0, 1});
    Rt().Step(0.1);
    Vector3 at = Position();
    agent->SetIsStopped(true);
    Rt().Step(0.1);
    // Stopping holds the exact position and keeps the route, so the agent can go on below without
    // a new SetDestination.
    EXPECT_TRUE(Position() == at);
    EXPECT_TRUE(agent->HasPath());
    agent->SetIsStopped(false);
    Rt().Step(0.1);
    EXPECT_FALSE(Position() == at);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    // Without a path the distance is 0, unlike the infinite value of a pending one.
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    at = Position();
    Rt().Step(0.1);
    EXPECT_TRUE(Position() == at);
}

TEST_F(Agents, WarpAndMoveStayOnTheWalkableArea) {
    LogCapture capture;
    EXPECT_FALSE(agent->Warp({5, 0, 6}));  // inside the U's gap
    // A refused warp leaves the agent where it was.
    EXPECT_TRUE(Position() == Vector3(1, 0, 9));
    EXPECT_TRUE(agent->Warp({9, 0.5f, 5}));
    // The height of 0.5 is dropped to the floor.
    EXPECT_TRUE(Position() == Vector3(9, 0, 5));
    agent->Move({3, 0, 0});  // into the void past the right edge: held at the edge
    // x would be 12, and the mesh ends at 10.
    EXPECT_TRUE(Position() == Vector3(10, 0, 5));
    agent->Move({-1, 0, 1});
    EXPECT_TRUE(Position() == Vector3(9, 0, 6));
}

TEST_F(Agents, AnAgentAwayFromTheMeshRefusesDestinations) {
    GameObject* lost = GameObject::Create("Lost");
    // The middle of the gap is 3 away from either arm, too far for the agent to be put on the
    // mesh.
    lost->GetTransform()->SetPosition({5, 0, 6});
    auto* stray = lost->AddComponent<NavMeshAgent>();
    // Starts after the agent is added, so the list below holds just what SetDestination reports.
    LogCapture capture;
    EXPECT_FALSE(stray->IsOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({1, 0, 1}));
    EXPECT_EQ(capture.Lines(LogType::Error),
              (std::vector<std::string>{"NavMeshAgent 'Lost' is not on the navigation mesh; its destination is ignored"}));
    Rt().Step(0.1);
    EXPECT_TRUE(lost->GetTransform()->Position() == Vector3(5, 0, 6));
}
