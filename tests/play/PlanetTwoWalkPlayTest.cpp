#include <gtest/gtest.h>

#include <memory>

#include "engine/Input/ScriptedInput.h"
#include "engine/rendering/Screen.h"
#include "gameplay/player/Player.h"
#include "support/game/GameSceneFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 2 from a fresh save: the astronaut walks where the scripted finger holds the HUD's
// joystick (its ring rests at (540, 400) on the HUD's reference screen; screen up is world +z).
class PlanetTwoWalkPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        // The planet's current mission may open with a camera pan, which holds the astronaut.
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
        RunFrames(2);
        ASSERT_FALSE(m_Player->IsBlocked());
    }
    void TearDown() override {
        m_Finger.reset();
        GameSceneTest::TearDown();
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    // Holds the joystick towards screen direction `_Direction` for `_Seconds`, then lets go.
    void Hold(Vector2 _Direction, double _Seconds) {
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + _Direction * 200.0f, 2);
        const int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames + 2);
        m_Finger->TouchUp();
        RunFrames(4);  // the release reaches the next physics step
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
};

TEST_F(PlanetTwoWalkPlayTest, TheJoystickWalksTheAstronautEachWay) {
    struct Case {
        const char* name;
        Vector2 direction;
    };
    const Case cases[] = {{"right", {1.0f, 0.0f}}, {"up", {0.0f, 1.0f}}, {"left", {-1.0f, 0.0f}}, {"down", {0.0f, -1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 from = Position();
        Hold(c.direction, 0.5);
        const Vector3 to = Position();
        const Vector2 moved(to.x - from.x, to.z - from.z);
        // Half a second at the astronaut's speed is well over half a metre of open ground.
        EXPECT_GT(Vector2::Dot(moved, c.direction), 0.5f) << "from " << from.x << "," << from.z << " to " << to.x
                                                          << "," << to.z;
        EXPECT_EQ(m_Player->m_State, Player::State::IDLE);
    }
}

}  // namespace
