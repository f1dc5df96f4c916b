// Frame cost of the engine with 10,000 objects that each have one Update component,
// against a plain loop calling the same virtual Update on the same objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/SideBySide.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

constexpr int c_Objects = 10000;

// Two types so the plain loop cannot guess the call target either.
struct SpinA : engine::Behaviour {
    uint64_t m_count = 0;
    uint64_t m_step = 1;
    void Update() override { m_count += m_step; }
};
struct SpinB : engine::Behaviour {
    uint64_t m_count = 0;
    uint64_t m_step = 2;
    void Update() override { m_count += m_step; }
};

struct Scene {
    engine::Runtime runtime;
    std::vector<engine::Behaviour*> components;
    Scene() {
        components.reserve(c_Objects);
        for (int i = 0; i < c_Objects; ++i) {
            auto* go = engine::GameObject::Create("Spinner");
            components.push_back(i % 2 ? static_cast<engine::Behaviour*>(go->AddComponent<SpinA>())
                                       : static_cast<engine::Behaviour*>(go->AddComponent<SpinB>()));
        }
        runtime.Step(1.0 / 60.0);  // Start, and drop the callbacks these types lack
    }
};

static void EngineFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.runtime.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * c_Objects);
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

static void PlainLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (engine::Behaviour* b : scene.components) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Objects);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return benchsupport::RunSideBySide(argc, argv,
                                       {{"EngineFrame", "PlainLoop", "engine frame / plain loop",
                                         [](double e, double p) {
                                             return benchsupport::Format("(%.1f us vs %.1f us for %d objects)", e, p,
                                                                         c_Objects);
                                         }}});
}
