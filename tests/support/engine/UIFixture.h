#pragma once

#include <memory>
#include <string>

#include "engine/Input/ScriptedInput.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "support/engine/EngineFixture.h"

namespace enginetest {

// An orthographic camera at (0, 0, -10) looking along +z, showing 5 world units above and
// below its centre over the whole screen (2.5 left and right on a 1000 x 2000 screen).
inline engine::Camera* MakeOrthoCamera() {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetNearClipPlane(0.0f);
    camera->GetTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    return camera;
}

// A headless runtime with a 1000 x 2000 screen, an event system and a scripted input.
class UITest : public EngineTest {
protected:
    UITest() {
        engine::Screen::SetResolution(1000, 2000);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        script = engine::ScriptedInput::Install();
    }
    ~UITest() override { engine::Screen::ResetSettings(); }

    // An overlay canvas with a raycaster.
    engine::UI::Canvas* MakeCanvas(const std::string& name, int32_t sortingOrder = 0) {
        auto* rt = engine::UI::RectTransform::Create(name);
        auto* canvas = rt->GetGameObject()->AddComponent<engine::UI::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        rt->GetGameObject()->AddComponent<engine::UI::GraphicRaycaster>();
        return canvas;
    }
    // An image centred at `position` (anchors in the middle of the parent), of `size`.
    engine::UI::Image* MakeImage(engine::Component* parent, const std::string& name, engine::Vector2 position,
                                 engine::Vector2 size) {
        auto* rt = engine::UI::RectTransform::Create(name, parent->GetTransform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt->GetGameObject()->AddComponent<engine::UI::Image>();
    }
    engine::UI::Button* MakeButton(engine::Component* parent, const std::string& name, engine::Vector2 position,
                                   engine::Vector2 size, int* clicks) {
        engine::UI::Image* image = MakeImage(parent, name, position, size);
        auto* button = image->GetGameObject()->AddComponent<engine::UI::Button>();
        button->SetTargetGraphic(image);
        if (clicks) button->OnClick().AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Runs frames until the script has nothing left, plus one.
    void RunScript() {
        for (int i = 0; i < 100 && !script->Idle(); ++i) Rt().Step();
        Rt().Step();
    }

    std::shared_ptr<engine::ScriptedInput> script;
};

}  // namespace enginetest
