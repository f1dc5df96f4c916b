// Cost of finding what a touch lands on in a HUD-sized UI: a canvas of 20 panels with 10
// buttons each (an image and a text label per button, 401 graphics in all), and of the
// frame in which a finger is held on it (input, event system, raycast, enter/exit).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input/ScriptedInput.h"
#include "engine/Runtime.h"
#include "engine/rendering/Screen.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

using namespace engine;
using namespace engine::UI;

namespace {

struct Hud {
    Runtime runtime;
    EventSystem* events = nullptr;
    RectTransform* deepest = nullptr;
    Hud() {
        Screen::SetResolution(1080, 1920);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* root = RectTransform::Create("HUD");
        root->GetGameObject()->AddComponent<Canvas>();
        root->GetGameObject()->AddComponent<GraphicRaycaster>();
        root->GetGameObject()->AddComponent<Image>();  // a full-screen backdrop
        for (int p = 0; p < 20; ++p) {
            auto* panel = RectTransform::Create("Panel" + std::to_string(p), root->GetTransform());
            panel->SetSizeDelta({1000, 80});
            panel->SetAnchoredPosition({0, -900.0f + 90.0f * static_cast<float>(p)});
            panel->GetGameObject()->AddComponent<CanvasGroup>();
            for (int b = 0; b < 10; ++b) {
                auto* rt = RectTransform::Create("Button" + std::to_string(b), panel->GetTransform());
                rt->SetSizeDelta({90, 70});
                rt->SetAnchoredPosition({-450.0f + 100.0f * static_cast<float>(b), 0});
                rt->GetGameObject()->AddComponent<Image>();
                rt->GetGameObject()->AddComponent<Button>();
                auto* label = RectTransform::Create("Label", rt->GetTransform());
                label->SetSizeDelta({80, 30});
                label->GetGameObject()->AddComponent<Text>()->SetText("Buy");
                deepest = label;
            }
        }
        runtime.Step(1.0 / 60.0);
    }
    ~Hud() { Screen::ResetSettings(); }
};

void RaycastAll(benchmark::State& state) {
    Hud hud;
    PointerEventData data(hud.events);
    data.position = Vector2(545, 965);  // on a button of a middle panel
    std::vector<RaycastResult> results;
    for (auto _ : state) {
        hud.events->RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(RaycastAll)->Unit(benchmark::kMicrosecond);

void FrameWithAFingerHeld(benchmark::State& state) {
    Hud hud;
    auto script = ScriptedInput::Install();
    script->TouchDown({545, 965});
    hud.runtime.Step(1.0 / 60.0);
    bool right = true;
    for (auto _ : state) {
        // Moves a little every frame so enter/exit and drags are exercised.
        script->DragTo({right ? 560.0f : 545.0f, 965}, 1);
        right = !right;
        hud.runtime.Step(1.0 / 60.0);
    }
}
BENCHMARK(FrameWithAFingerHeld)->Unit(benchmark::kMicrosecond);

void DeepRectPositionRead(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) benchmark::DoNotOptimize(hud.deepest->Position());
}
BENCHMARK(DeepRectPositionRead)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
