#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/Input/InputManager.h"
#include "framework/Input/PositionController.h"
#include "framework/Input/Player_Swipe.h"
#include "framework/Input/Player_Tap.h"
#include "framework/Input/SwipeController.h"
#include "framework/Input/TapController.h"
#include "support/engine/UIFixture.h"

using CustomPackages::InputController;
using engine::Vector2;
using engine::Vector3;
using PositionType = CustomPackages::InputController::PositionType;

namespace {

struct PositionProbe : engine::Behaviour, CustomPackages::IPositionController {
    std::vector<Vector3> starts, moves, ends;
    void OnStartMove(Vector3 _Pos) override { starts.push_back(_Pos); }
    void OnMove(Vector3 _Offset) override { moves.push_back(_Offset); }
    void OnEndMove(Vector3 _Pos) override { ends.push_back(_Pos); }
};

struct SwipeProbe : engine::Behaviour, CustomPackages::ISwipeController {
    std::vector<float> starts, moves, ends;
    void OnStartMove(float _Pos) override { starts.push_back(_Pos); }
    void OnMove(float _Offset) override { moves.push_back(_Offset); }
    void OnEndMove(float _Pos) override { ends.push_back(_Pos); }
};

// A 1000 x 2000 screen, an InputManager and the fixture's orthographic main camera at
// (0, 0, -10) looking along +z, 5 units above and below the centre.
class GestureControllersTest : public enginetest::UITest {
protected:
    GestureControllersTest() {
        engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
        engine::Camera* camera = enginetest::MakeOrthoCamera();
        camera->GetGameObject()->SetTag("MainCamera");
    }
    // An object at `position` with the receiver, then the controller.
    template <class Receiver, class Controller>
    Controller* Make(PositionType _Type, Vector3 position = Vector3::Zero()) {
        engine::GameObject* go = engine::GameObject::Create("Gesture");
        go->GetTransform()->SetPosition(position);
        go->AddComponent<Receiver>();
        auto* controller = go->AddComponent<Controller>();
        controller->m_PositionType = _Type;
        return controller;
    }
};

TEST_F(GestureControllersTest, SwipeOffsetsAreScaledBySensitivity) {
    auto* swipe = Make<SwipeProbe, CustomPackages::SwipeController>(PositionType::SCREEN);
    swipe->m_Sensitivity = 2.0f;
    auto* probe = swipe->GetComponent<SwipeProbe>();
    script->TouchDown({100, 500}).DragTo({110, 520}, 1).TouchUp();
    RunScript();
    ASSERT_EQ(probe->starts, std::vector<float>{100.0f});
    // The press frame holds without movement, then 10 pixels along x.
    EXPECT_EQ(probe->moves, (std::vector<float>{0.0f, 20.0f}));
    EXPECT_EQ(probe->ends, std::vector<float>{110.0f});
}

TEST_F(GestureControllersTest, PositionAndTapPositionsByType) {
    struct Case {
        PositionType type;
        Vector3 expected;
    };
    // The touch at (750, 1500) of a 1000 x 2000 screen; the objects 10 units in front of
    // the camera, which shows 2.5 units left and right of its centre, 5 up and down.
    // Screen fractions divide x by the width and y by the height.
    const Case cases[] = {
        {PositionType::SCREEN, Vector3(750, 1500, 0)},
        {PositionType::SCREEN_PERCENT, Vector3(0.75f, 0.75f, 0)},
        {PositionType::WORLD, Vector3(1.25f, 2.5f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* position = Make<PositionProbe, CustomPackages::PositionController>(c.type);
        auto* tap = Make<CustomPackages::Player_Tap, CustomPackages::TapController>(c.type);
        script->TouchDown({750, 1500}).TouchUp();
        RunScript();
        auto* probe = position->GetComponent<PositionProbe>();
        ASSERT_EQ(probe->starts.size(), 1u);
        EXPECT_EQ(probe->starts[0], c.expected);
        ASSERT_EQ(probe->ends.size(), 1u);
        EXPECT_EQ(probe->ends[0], c.expected);
        EXPECT_EQ(tap->GetTransform()->Position(), c.expected);
        engine::Object::Destroy(position->GetGameObject());
        engine::Object::Destroy(tap->GetGameObject());
    }
}

TEST_F(GestureControllersTest, WorldMovesAreOffsetsInWorldUnits) {
    auto* position = Make<PositionProbe, CustomPackages::PositionController>(PositionType::WORLD);
    position->m_Sensitivity = 0.5f;
    script->TouchDown({500, 1000}).DragTo({700, 1400}, 1).TouchUp();
    RunScript();
    auto* probe = position->GetComponent<PositionProbe>();
    ASSERT_EQ(probe->moves.size(), 2u);
    EXPECT_EQ(probe->moves[1], Vector3(0.5f, 1.0f, 0));  // (1, 2) world units, halved
}

TEST_F(GestureControllersTest, TheSwipeDemoSlidesItsObjectAlongX) {
    auto* swipe = Make<CustomPackages::Player_Swipe, CustomPackages::SwipeController>(PositionType::WORLD,
                                                                                       Vector3(0, 1, 0));
    script->TouchDown({500, 1000}).DragTo({900, 300}, 2).TouchUp();
    RunScript();
    // 400 pixels are 2 world units; only x moves.
    EXPECT_EQ(swipe->GetTransform()->Position(), Vector3(2, 1, 0));
}

TEST_F(GestureControllersTest, DepthIsTheDistanceAlongTheCameraAxis) {
    auto* near = Make<PositionProbe, CustomPackages::PositionController>(PositionType::SCREEN, Vector3(3, -2, 4));
    EXPECT_FLOAT_EQ(near->GetDepth(), 14.0f);
    // Behind the camera the length of the projection still counts.
    auto* behind = Make<PositionProbe, CustomPackages::PositionController>(PositionType::SCREEN, Vector3(0, 0, -12));
    EXPECT_FLOAT_EQ(behind->GetDepth(), 2.0f);
}

}  // namespace
