/*
 * Builds small graphs of nodes and links and checks link geometry, the distance arithmetic of
 * paths and the movement of an agent along them. A link registers with its two nodes when it
 * wakes, which lets a path find the link between neighbours. NodePath folds a travelled distance
 * into a position according to its moving mode and reports passed nodes through onNodeReached. The
 * agent tests drive the same path by time, with the fixture stepping the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/Waypoints/Link_Bezier.h"
#include "framework/Waypoints/Link_Straight.h"
#include "framework/Waypoints/Node.h"
#include "framework/Waypoints/NodeAgent.h"
#include "framework/Waypoints/NodePath.h"
#include "support/engine/EngineFixture.h"

using CustomPackages::Link;
using CustomPackages::Link_Bezier;
using CustomPackages::Link_Straight;
using CustomPackages::Node;
using CustomPackages::NodeAgent;
using CustomPackages::NodePath;
using engine::Vector3;
using MovingMode = CustomPackages::NodePath::MovingMode;

namespace {

class WaypointsTest : public enginetest::EngineTest {
protected:
    Node* MakeNode(const std::string& _Name, Vector3 _Position) {
        engine::GameObject* go = engine::GameObject::Create(_Name);
        go->GetTransform()->SetPosition(_Position);
        return go->AddComponent<Node>();
    }
    // A link whose nodes are set before it wakes, as content loading does.
    template <class L>
    L* MakeLink(Node* _From, Node* _To, engine::Transform* _Control = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(_From->Name() + "-" + _To->Name());
        // The object is inactive while the component is added, so the link wakes only at
        // SetActive(true), when both nodes and the control point are in place. Waking it earlier
        // would leave it without nodes to register with.
        go->SetActive(false);
        L* link = go->AddComponent<L>();
        link->m_FromNode = _From;
        link->m_ToNode = _To;
        // The branch is discarded at compile time for other link types, so they need no
        // m_ControlTr member, and a control point passed for them is ignored.
        if constexpr (std::is_same_v<L, Link_Bezier>) link->m_ControlTr = _Control;
        go->SetActive(true);
        return link;
    }
    engine::Transform* Point(Vector3 _Position) {
        engine::GameObject* go = engine::GameObject::Create("Control");
        go->GetTransform()->SetPosition(_Position);
        return go->GetTransform();
    }
    // This sets only the node order and the mode. The links between neighbours have to be made
    // separately, or the path cannot be walked.
    static NodePath PathOf(std::vector<Node*> _Nodes, MovingMode _Mode) {
        NodePath path;
        for (Node* node : _Nodes) path.m_Path.emplace_back(node);
        path.m_MovingMode = _Mode;
        return path;
    }
    // Three nodes on the x axis, A (0) - B (4) - C (10), linked straight.
    void MakeLine() {
        // The links are 4 and 6 long. Unequal lengths make a mix-up of the two segments show in
        // the results.
        a = MakeNode("A", {0, 0, 0});
        b = MakeNode("B", {4, 0, 0});
        c = MakeNode("C", {10, 0, 0});
        MakeLink<Link_Straight>(a, b);
        MakeLink<Link_Straight>(b, c);
    }

    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
};

TEST_F(WaypointsTest, ALinkRegistersWithBothNodesInBothDirections) {
    Node* x = MakeNode("X", {0, 0, 0});
    Node* y = MakeNode("Y", {3, 4, 0});
    Node* z = MakeNode("Z", {9, 9, 9});
    Link_Straight* link = MakeLink<Link_Straight>(x, y);
    EXPECT_TRUE(x->IsNodeReachable(y));
    EXPECT_TRUE(y->IsNodeReachable(x));
    EXPECT_FALSE(x->IsNodeReachable(z));
    // The result is dereferenced on the next lines, so the test has to stop here when no link was
    // found.
    ASSERT_TRUE(x->GetLink(y));
    EXPECT_EQ(x->GetLink(y)->m_Link.Get(), link);
    EXPECT_TRUE(x->GetLink(y)->m_Forward);
    // The link was made from X to Y, so it counts as forward when left from X and as backward when
    // left from Y.
    EXPECT_FALSE(y->GetLink(x)->m_Forward);
    EXPECT_FALSE(x->GetLink(z));
    EXPECT_FALSE(x->GetLink(nullptr));
}

TEST_F(WaypointsTest, AStraightLinkUsedBackwardGivesTheSamePointsWithMirroredOffsets) {
    Node* x = MakeNode("X", {1, 0, 0});
    Node* y = MakeNode("Y", {1, 3, 4});
    Link_Straight* link = MakeLink<Link_Straight>(x, y);
    // The nodes differ by (0, 3, 4), which gives a length of sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(link->GetLength(), 5.0f);
    EXPECT_EQ(link->GetPositionByTime(0.5f), Vector3(1, 1.5f, 2));
    EXPECT_EQ(link->GetPositionByDistance(2.5f), Vector3(1, 1.5f, 2));
    // 10 is twice the length, so the line is extended beyond Y: (1, 0, 0) + 2 x (0, 3, 4) = (1, 6,
    // 8).
    EXPECT_EQ(link->GetPositionByDistance(10.0f), Vector3(1, 6, 8));  // not clamped
    const auto forward = *x->GetLink(y);
    const auto backward = *y->GetLink(x);
    for (float d : {0.0f, 1.0f, 2.5f, 5.0f}) {
        SCOPED_TRACE(d);
        // Distances count from the end the walker starts at. For d = 1 both sides give the point 4
        // from X and 1 from Y, which is (1, 2.4, 3.2).
        EXPECT_EQ(backward.PositionAt(d), forward.PositionAt(5.0f - d));
    }
    EXPECT_EQ(backward.StartNode(), y);
    EXPECT_EQ(backward.EndNode(), x);
}

TEST_F(WaypointsTest, ACurveWithItsControlOnTheChordBehavesLikeAStraightLink) {
    Node* x = MakeNode("X", {0, 0, 0});
    Node* y = MakeNode("Y", {8, 0, 6});
    // The control point is the exact middle of the chord of length 10. A quadratic curve then
    // reduces to the straight line at even speed, so the two links can be compared distance by
    // distance.
    Link_Bezier* curve = MakeLink<Link_Bezier>(x, y, Point({4, 0, 3}));
    Link_Straight* line = MakeLink<Link_Straight>(x, y);
    EXPECT_NEAR(curve->GetLength(), line->GetLength(), 1e-3f);
    for (float d : {0.0f, 2.0f, 5.0f, 9.5f, 10.0f}) {
        SCOPED_TRACE(d);
        EXPECT_NEAR(Vector3::Distance(curve->GetPositionByDistance(d), line->GetPositionByDistance(d)), 0.0f, 1e-3f);
    }
}

TEST_F(WaypointsTest, ACurveFollowsItsControlPointAndClampsDistances) {
    Node* x = MakeNode("X", {0, 0, 0});
    Node* y = MakeNode("Y", {4, 0, 0});
    Link_Bezier* curve = MakeLink<Link_Bezier>(x, y, Point({2, 0, 4}));
    // The quadratic curve's middle is a quarter of each end and half of the control point.
    EXPECT_EQ(curve->GetPositionByTime(0.5f), Vector3(2, 0, 2));
    // Longer than the chord, shorter than the control polygon.
    EXPECT_GT(curve->GetLength(), 4.0f);
    // Each leg of the control polygon is sqrt(2 x 2 + 4 x 4) = sqrt(20), about 4.47, so the upper
    // bound is about 8.94.
    EXPECT_LT(curve->GetLength(), 2.0f * std::sqrt(20.0f));
    // The curve is symmetric about x = 2, so half its length falls exactly on the middle point
    // found above.
    EXPECT_EQ(curve->GetPositionByDistance(curve->GetLength() * 0.5f), Vector3(2, 0, 2));
    // A distance below zero gives the start and one beyond the length gives the end, unlike a
    // straight link, which goes on past its nodes.
    EXPECT_EQ(curve->GetPositionByDistance(-3.0f), Vector3(0, 0, 0));
    EXPECT_EQ(curve->GetPositionByDistance(100.0f), Vector3(4, 0, 0));
}

TEST_F(WaypointsTest, PathLengthsAndPositionsByMode) {
    MakeLine();
    // This link is 10 long and counts only in LOOP mode: 4 + 6 + 10 = 20. TELEPORT measures 4 + 6
    // = 10, and PING_PONG doubles that to 20.
    MakeLink<Link_Straight>(c, a);  // closes the loop
    struct Case {
        MovingMode mode;
        float length;
        float distance;
        Vector3 expected;
    };
    // Distances past the length wrap first, then the mode places them. TELEPORT at 13 gives 13 -
    // 10 = 3. PING_PONG at 13 is 3 into the way back, so 10 - 3 = 7. LOOP at 15 is 5 along the
    // link from C to A, and at 23 it starts again at 3.
    const Case cases[] = {
        {MovingMode::TELEPORT, 10.0f, 7.0f, {7, 0, 0}},
        {MovingMode::TELEPORT, 10.0f, 13.0f, {3, 0, 0}},  // past the end: from the first node again
        {MovingMode::PING_PONG, 20.0f, 13.0f, {7, 0, 0}},  // on the way back, through B
        {MovingMode::PING_PONG, 20.0f, 18.0f, {2, 0, 0}},
        {MovingMode::LOOP, 20.0f, 15.0f, {5, 0, 0}},       // C back to A
        {MovingMode::LOOP, 20.0f, 23.0f, {3, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " at " << k.distance);
        NodePath path = PathOf({a, b, c}, k.mode);
        EXPECT_TRUE(path.CanBeWalked());
        EXPECT_FLOAT_EQ(path.GetLength(), k.length);
        EXPECT_EQ(path.GetPosByDistance(k.distance), k.expected);
    }
}

TEST_F(WaypointsTest, NodeDistancesAlongAPath) {
    MakeLine();
    Node* elsewhere = MakeNode("D", {0, 5, 0});
    // PING_PONG makes the total 20, so the answer for a node outside the path cannot be confused
    // with the 10 that belongs to C.
    NodePath path = PathOf({a, b, c}, MovingMode::PING_PONG);
    EXPECT_FLOAT_EQ(path.GetNodeDistance(a), 0.0f);
    EXPECT_FLOAT_EQ(path.GetNodeDistance(b), 4.0f);
    EXPECT_FLOAT_EQ(path.GetNodeDistance(c), 10.0f);
    EXPECT_FLOAT_EQ(path.GetNodeDistance(elsewhere), 20.0f);  // never passed: the total length
}

TEST_F(WaypointsTest, AStepReportsTheNodeItPassesAndLooksAlongTheWay) {
    MakeLine();
    NodePath path = PathOf({a, b, c}, MovingMode::TELEPORT);
    std::vector<int32_t> reached;
    auto subscription = path.onNodeReached.Subscribe([&](int32_t _Index, Node*, float) { reached.push_back(_Index); });
    engine::Quaternion rotation = engine::Quaternion::Identity();
    // The step begins exactly at the first node's distance, which is why index 0 is reported
    // although no node lies between 0 and 1.
    EXPECT_EQ(path.MoveByDistance(0.0f, 1.0f, rotation), Vector3(1, 0, 0));
    EXPECT_EQ(reached, std::vector<int32_t>{0});  // the walk starts
    // The rotation is an output of the step: it turns the forward axis to the direction of travel,
    // here from A towards B.
    EXPECT_EQ(rotation * Vector3::Forward(), Vector3(1, 0, 0));
    reached.clear();
    // B lies at 4, between 3 and 5. The next step from 5 to 6 has no node inside, so nothing is
    // reported there.
    EXPECT_EQ(path.MoveByDistance(3.0f, 5.0f, rotation), Vector3(5, 0, 0));
    EXPECT_EQ(reached, std::vector<int32_t>{1});  // B passed
    reached.clear();
    EXPECT_EQ(path.MoveByDistance(5.0f, 6.0f, rotation), Vector3(6, 0, 0));
    EXPECT_TRUE(reached.empty());
    // 10.5 wraps to 0.5 on a path of length 10. The step touches both the end and the start, yet
    // only the end node is reported.
    EXPECT_EQ(path.MoveByDistance(9.5f, 10.5f, rotation), Vector3(0.5f, 0, 0));
    EXPECT_EQ(reached, std::vector<int32_t>{2});  // C, the end; then from A again

    // A path of one link wraps onto the same link: its end is still reported.
    NodePath single = PathOf({a, b}, MovingMode::TELEPORT);
    reached.clear();
    auto singleSubscription = single.onNodeReached.Subscribe([&](int32_t _Index, Node*, float) { reached.push_back(_Index); });
    // This path is 4 long, so 4.5 wraps to 0.5 and the step crosses the end between two points of
    // the same link.
    single.MoveByDistance(3.5f, 4.5f, rotation);
    EXPECT_EQ(reached, std::vector<int32_t>{1});
}

TEST_F(WaypointsTest, AFollowerReachesTheEndOfAMixedPathOnTimeAndReportsItOnce) {
    // A straight 4 units to B, then a curve to C pulled sideways.
    Node* start = MakeNode("Start", {0, 0, 0});
    Node* bend = MakeNode("Bend", {4, 0, 0});
    Node* end = MakeNode("End", {8, 0, 4});
    MakeLink<Link_Straight>(start, bend);
    // The control point sits at the corner, so the curve leaves Bend along x and arrives at End
    // along z.
    Link_Bezier* curve = MakeLink<Link_Bezier>(bend, end, Point({8, 0, 0}));

    engine::GameObject* walker = engine::GameObject::Create("Walker");
    // The agent stays inactive until its path and speeds are set, so it wakes fully configured.
    walker->SetActive(false);
    auto* agent = walker->AddComponent<NodeAgent>();
    agent->m_NodePath = PathOf({start, bend, end}, MovingMode::TELEPORT);
    agent->m_Speed = 2.0f;
    agent->m_RotLerpFactor = 10.0f;
    walker->SetActive(true);

    struct Reach {
        int32_t index;
        double time;
        Vector3 position;
    };
    std::vector<Reach> reaches;
    // The listener is attached to the agent's own path after that path was assigned, because this
    // is the object the agent moves along.
    auto subscription = agent->m_NodePath.onNodeReached.Subscribe([&](int32_t _Index, Node*, float) {
        // Index 0 is reported when a walk starts, so it is filtered out and only Bend and End are
        // counted.
        if (_Index > 0) reaches.push_back({_Index, engine::Time::TimeAsDouble(), Vector3::Zero()});
    });

    const float length = 4.0f + curve->GetLength();
    // At a speed of 2 units a second, Bend at distance 4 is due after 2 seconds and End after half
    // the total length.
    const double endTime = length / 2.0;
    constexpr double c_Frame = 0.02;
    Rt().Step(c_Frame);
    EXPECT_EQ(walker->GetTransform()->Forward(), Vector3(1, 0, 0));  // facing along the first link
    while (engine::Time::TimeAsDouble() < endTime + 0.5) Rt().Step(c_Frame);

    ASSERT_EQ(reaches.size(), 2u);
    EXPECT_EQ(reaches[0].index, 1);
    // A node is noticed by the step that passes it, so a report may come up to one frame late. The
    // tiny extra absorbs rounding.
    EXPECT_NEAR(reaches[0].time, 2.0, c_Frame + 1e-6);
    EXPECT_EQ(reaches[1].index, 2);  // the end, once
    EXPECT_GE(reaches[1].time, endTime - 1e-6);
    EXPECT_LT(reaches[1].time, endTime + c_Frame + 1e-6);
    // Past the end the walker has jumped back onto the first link.
    const Vector3 position = walker->GetTransform()->Position();
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
    // The run lasts about half a second beyond the end, which at speed 2 puts the walker roughly 1
    // unit along the first link.
    EXPECT_LT(position.x, 4.0f);
    // The agent's distance is not wrapped when the walker jumps back. It keeps growing as speed
    // times elapsed time.
    EXPECT_NEAR(agent->m_Distance, 2.0 * engine::Time::TimeAsDouble(), 1e-3);
}

TEST_F(WaypointsTest, APausedFollowerStays) {
    MakeLine();
    auto* agent = engine::GameObject::Create("Walker")->AddComponent<NodeAgent>();
    agent->m_NodePath = PathOf({a, b, c}, MovingMode::LOOP);
    agent->m_IsPaused = true;
    // The position lies off the path, so even a single step of movement would be seen.
    agent->GetTransform()->SetPosition({0, 9, 0});
    Rt().RunFor(1.0);
    EXPECT_EQ(agent->GetTransform()->Position(), Vector3(0, 9, 0));
    EXPECT_EQ(agent->m_Distance, 0.0f);
}

TEST_F(WaypointsTest, PathsThatCannotBeWalkedSayWhyAndMoveNothing) {
    struct Case {
        const char* what;
        const char* log;
    };
    const Case cases[] = {
        {"unlinked nodes", "has no link to"},
        {"a loop whose last node is not linked to the first", "has no link to"},
        {"zero length", "no length"},
        {"a single node", "no length"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string what = k.what;
        Node* p = MakeNode("P", {1, 2, 3});
        Node* q = MakeNode("Q", {5, 2, 3});
        // In the zero length case R shares P's position, so a link exists but adds no distance.
        Node* r = MakeNode("R", what == "zero length" ? Vector3(1, 2, 3) : Vector3(9, 2, 3));
        NodePath path;
        if (what == "unlinked nodes") {
            MakeLink<Link_Straight>(p, q);
            // One missing link is enough: P and Q are joined, Q and R are not.
            path = PathOf({p, q, r}, MovingMode::TELEPORT);
        } else if (what == "zero length") {
            MakeLink<Link_Straight>(p, r);
            path = PathOf({p, r}, MovingMode::PING_PONG);
        } else if (what == "a single node") {
            path = PathOf({p}, MovingMode::TELEPORT);
        } else {
            MakeLink<Link_Straight>(p, q);
            MakeLink<Link_Straight>(q, r);
            // Both neighbouring pairs are linked, but LOOP also needs a link from R back to P.
            path = PathOf({p, q, r}, MovingMode::LOOP);
        }
        engine::LogCapture capture;
        engine::GameObject* walker = engine::GameObject::Create("Walker");
        walker->SetActive(false);
        auto* agent = walker->AddComponent<NodeAgent>();
        agent->m_NodePath = path;
        walker->SetActive(true);
        // This point is away from all the nodes, so a walker placed on its path by mistake would
        // be noticed.
        walker->GetTransform()->SetPosition({0, -1, 0});
        int events = 0;
        auto subscription = agent->m_NodePath.onNodeReached.Subscribe([&](int32_t, Node*, float) { ++events; });
        Rt().RunFor(0.5);
        EXPECT_EQ(walker->GetTransform()->Position(), Vector3(0, -1, 0));
        EXPECT_FALSE(agent->m_NodePath.CanBeWalked());
        // A path that cannot be walked answers with its first node's position whatever the
        // distance, and the step below also leaves the rotation as it was.
        EXPECT_EQ(agent->m_NodePath.GetPosByDistance(3.0f), Vector3(1, 2, 3));
        engine::Quaternion rotation = engine::Quaternion::Identity();
        EXPECT_EQ(agent->m_NodePath.MoveByDistance(0.0f, 2.0f, rotation), Vector3(1, 2, 3));
        EXPECT_EQ(rotation, engine::Quaternion::Identity());
        // Here the answer is 0 even for cases where Q is not on the path, while a walkable path
        // gives its total length for such a node.
        EXPECT_EQ(agent->m_NodePath.GetNodeDistance(q), 0.0f);
        EXPECT_EQ(events, 0);
        // The capture spans half a second of frames and the direct calls above, and all of them
        // together log the reason a single time.
        EXPECT_EQ(capture.Count(engine::LogType::Error, k.log), 1u);  // once, not every frame
        for (engine::GameObject* go : {p->GetGameObject(), q->GetGameObject(), r->GetGameObject(), walker})
            engine::Object::Destroy(go);
        Rt().Step();
    }
}

}  // namespace
