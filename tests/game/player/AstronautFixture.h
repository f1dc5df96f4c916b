/*
 * Provides the base scene for tests of the astronaut and the camera, together with helpers that
 * advance game time in fixed steps. SetUp creates the save and the managers, then the level, then
 * the camera and the player, and runs one short step. Walkable ground is optional: a test or
 * derived fixture asks for it with BuildGround, and TearDown takes it away again. Time moves when
 * Frames, Seconds or the runtime's Step is called, which makes the results independent of the
 * machine's speed.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/rendering/Camera.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/CircleManager.h"
#include "support/game/GameTestFixture.h"

namespace playertest {

// A small game scene built in code: save, phases, living-area registry, story dialogs, a
// level with its spaceship at (0, 0, 18) and its player spot at (2, 0, 0), the astronaut
// and the camera (offset (0, 10, -6), 50 degrees down, field of view 40).
class AstronautTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateSaveManager();
        m_Fsm = engine::GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        m_Circles = engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>();
        m_Story = engine::GameObject::Create("StoryTellingManager")->AddComponent<StoryTellingManager>();
        BuildLevel(true);
        {
            // The camera's lens and settings are assigned within the scope of the batch, next to
            // the creation of the components that use them.
            engine::AwakeBatch batch;
            m_Camera = engine::GameObject::Create("MainCamera")->AddComponent<MainCamera>();
            engine::GameObject* lens = engine::GameObject::Create("Lens", m_Camera->GetTransform());
            m_Camera->m_Camera = lens->AddComponent<engine::Camera>();
            m_Camera->m_InGameOffset = {0.0f, 10.0f, -6.0f};
            m_Camera->m_InGameRot = {50.0f, 0.0f, 0.0f};
            m_Camera->m_InGameFOV = 40.0f;
            m_Camera->m_StartTransitionDuration = 1.0f;
            // The curves are straight lines from 0 to 1, so a test can work out positions during a
            // transition by plain proportion: halfway in time is halfway along.
            m_Camera->m_StartTransitionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            m_Camera->m_ZoomCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            m_Camera->m_DeskCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            m_Player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
            m_Player->m_BubbleRadiusRange = {1.0f, 3.0f};
        }
        Rt().Step(0.02);  // the phase machine starts and waits for the remote variables
    }

    // Without a player spot the level's m_PlayerSpot is left untouched. Calling this again points
    // m_Level at the new level and does not destroy the earlier one.
    void BuildLevel(bool _WithPlayerSpot) {
        engine::GameObject* root = engine::GameObject::Create("Planet");
        m_Level = root->AddComponent<Level>();
        engine::GameObject* ship = engine::GameObject::Create("Spaceship", root->GetTransform());
        ship->GetTransform()->SetPosition({0.0f, 0.0f, 18.0f});
        m_Level->m_SpaceshipTr = ship->GetTransform();
        if (_WithPlayerSpot) {
            engine::GameObject* spot = engine::GameObject::Create("PlayerSpot", root->GetTransform());
            spot->GetTransform()->SetPosition({2.0f, 0.0f, 0.0f});
            m_Level->m_PlayerSpot = spot->GetTransform();
        }
    }

    // A walkable square of `_Half` units around the origin.
    void BuildGround(float _Half) {
        m_Ground = std::make_unique<engine::NavMeshData>();
        // The rectangle takes full side lengths, so a half size of 30 gives a square of 60 by 60.
        m_Ground->AddRectangle(engine::Vector3::Zero(), {2.0f * _Half, 2.0f * _Half});
        m_GroundInstance = engine::NavMesh::AddNavMeshData(m_Ground.get());
    }

    void TearDown() override {
        // The instance was made from data that m_Ground owns, so it is removed while that data
        // still exists. A test that built no ground has no valid instance to remove.
        if (m_GroundInstance.Valid()) m_GroundInstance.Remove();
        GameTest::TearDown();
    }

    void Frames(int32_t _Count, double _Dt = 1.0 / 60.0) {
        for (int32_t i = 0; i < _Count; ++i) Rt().Step(_Dt);
    }
    // Steps until the game clock has advanced by the given time, so it can overshoot by less than
    // one step: 0.5 s is 30 frames of 1/60. The small margin in the loop keeps rounding errors in
    // the summed time from adding an extra frame.
    void Seconds(double _Seconds, double _Dt = 1.0 / 60.0) {
        double end = engine::Time::TimeAsDouble() + _Seconds;
        while (engine::Time::TimeAsDouble() < end - 1e-9) Rt().Step(_Dt);
    }
    engine::Vector3 CameraPosition() const { return m_Camera->GetTransform()->Position(); }

    FSMManager* m_Fsm = nullptr;
    CircleManager* m_Circles = nullptr;
    StoryTellingManager* m_Story = nullptr;
    Level* m_Level = nullptr;
    MainCamera* m_Camera = nullptr;
    Player* m_Player = nullptr;
    std::unique_ptr<engine::NavMeshData> m_Ground;
    engine::NavMeshDataInstance m_GroundInstance;
};

// Compares each axis by itself, so the tolerance bounds the error per component and not the
// distance between the points.
inline void ExpectNear(const engine::Vector3& _A, const engine::Vector3& _B, float _Tolerance = 1e-3f) {
    EXPECT_NEAR(_A.x, _B.x, _Tolerance);
    EXPECT_NEAR(_A.y, _B.y, _Tolerance);
    EXPECT_NEAR(_A.z, _B.z, _Tolerance);
}

}  // namespace playertest
