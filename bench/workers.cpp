// Fifty HUB workers harvesting rocks on a 60 x 60 walkable ground for 60 game seconds: each
// looks for its nearest reachable node, walks there along a computed path, works it with its
// tool, carries its bag to the HUB (the game's own HUB template, beside a save manager over a
// fresh save folder, as on a planet) and pours it in. Reported: game seconds per wall second
// and the units the HUB received and saved.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/HUB_WorkerStack.h"
#include "gameplay/world/Revivable.h"
#include "platform/save/SaveFileStore.h"

namespace {

constexpr int c_Workers = 50;
constexpr int c_Nodes = 200;
// One frame of game time: 60 steps make a game second.
constexpr double c_Step = 1.0 / 60.0;

// Counts the error lines of a run: the real path logs none.
struct ErrorCount : engine::ILogSink {
    int errors = 0;
    void Write(engine::LogType type, std::string_view) override {
        // Warnings and plain messages pass uncounted, so they cannot fail the run.
        if (type == engine::LogType::Error) ++errors;
    }
};

// Owns the save folder and the global settings that point at it, for the lifetime of one Planet.
// The constructor installs the path and the store; the destructor undoes both before it deletes
// the folder.
struct SaveFolder {
    std::filesystem::path dir;
    SaveFolder() {
        dir = std::filesystem::temp_directory_path() / ("outpost-bench-workers-" + std::to_string(::getpid()));
        // The process id is the same for each iteration, so the folder name repeats. Clearing it
        // first makes each planet start without a save.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        platform::SaveFileStore::Options options;
        options.flushToDisk = false;
        SaveManager::SetStore(std::make_shared<platform::SaveFileStore>(dir.string(), options));
    }
    ~SaveFolder() {
        SaveManager::SetStore(nullptr);
        engine::Application::ResetSettings();
        // The error_code overload reports a failed delete instead of throwing, which matters in a
        // destructor, where an escaping exception would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Builds the whole scene in its constructor and then advances it through Run. Member order
// matters: saves comes first, so the store is in place before the runtime exists and is removed
// after the runtime is gone.
struct Planet {
    SaveFolder saves;
    engine::Runtime runtime;
    engine::NavMeshData ground;
    LevelUpgradeData hubCapacity;
    std::vector<HUB_Worker*> workers;
    HUB* hub = nullptr;

    Planet() {
        // The content root has to be set before the Resources::Load calls that follow.
        engine::Content::SetRoot(OUTPOST_CONTENT_DIR);
        CurrencyData* stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
        // Lays 12 x 12 squares of side 5, which gives the 60 x 60 ground. Neighbours share exact
        // corner coordinates: the square at i = 2 ends at x = 15, where the one at i = 3 begins.
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                const float x = static_cast<float>(i) * 5.0f, z = static_cast<float>(j) * 5.0f;
                ground.AddPolygon({{x, 0, z}, {x + 5.0f, 0, z}, {x + 5.0f, 0, z + 5.0f}, {x, 0, z + 5.0f}});
            }
        engine::NavMesh::AddNavMeshData(&ground);
        LevelUpgradeData::Step step;
        step.m_Values.push_back({LevelUpgrade::HUB_CAPACITY, 1000000.0f});
        hubCapacity.m_SaveKey = "HUB";
        hubCapacity.m_UnlockedAtStart = true;
        hubCapacity.m_Steps = {step, step};  // read at the level the store answers without a save
        {
            // The batch's scope covers adding the components as well as filling in their fields,
            // so keep assignments such as m_UpgradeData inside the braces.
            engine::AwakeBatch batch;
            engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
            auto* level = engine::GameObject::Create("Planet")->AddComponent<Level>();
            level->m_LevelCurrencies.emplace_back(stone);
            engine::TemplateRef<HUB> hubTemplate(engine::Resources::Load<engine::Template>("Templates/World/HUB"));
            hub = engine::Instantiate(hubTemplate, {30.0f, 0.0f, 30.0f}, engine::Quaternion::Identity());
            hub->m_UpgradeData = &hubCapacity;  // room for everything the run brings
            engine::GameObject::Create("Tools")->AddComponent<ToolManager>();
        }
        auto* manager = engine::GameObject::Create("GrindableManager")->AddComponent<GrindableManager>();
        // The fixed seed gives each iteration the same layout. Rocks and workers draw from this
        // one generator in turn, so changing c_Nodes also moves the workers' starting points.
        engine::RandomGenerator random(11);
        std::vector<Revivable*> elements;
        for (int k = 0; k < c_Nodes; ++k) {
            engine::AwakeBatch batch;
            auto* go = engine::GameObject::Create("Rock");
            // The range keeps rocks 2 units away from the edge of the ground. Braced arguments are
            // evaluated left to right, so x is drawn before z with any compiler.
            go->GetTransform()->SetPosition({random.Range(2.0f, 58.0f), 0.0f, random.Range(2.0f, 58.0f)});
            auto* revivable = go->AddComponent<Revivable>();
            auto* node = go->AddComponent<GrindCurrency>();
            node->m_Revivable = revivable;
            node->m_CurrencyData = stone;
            node->m_RespawnDelay = 8.0f;
            node->m_RespawnSafeRadius = 0.0f;
            node->m_Steps.resize(6);
            // Five of the six steps take 2 hits each, 10 together; the last keeps its default hit
            // count.
            for (int s = 0; s < 5; ++s) node->m_Steps[static_cast<size_t>(s)].m_HitCount = 2;
            elements.push_back(revivable);
        }
        // Revived in a separate pass, once the nodes have been created and configured.
        for (Revivable* element : elements) element->Revive(true);
        manager->Activate();
        Run(1.0);  // the reachability check
        for (int w = 0; w < c_Workers; ++w) {
            HUB_Worker* worker = nullptr;
            {
                engine::AwakeBatch batch;
                auto* go = engine::GameObject::Create("Worker");
                // Workers start within 10 units of the HUB at (30, 30) on each axis.
                go->GetTransform()->SetPosition({random.Range(20.0f, 40.0f), 0.0f, random.Range(20.0f, 40.0f)});
                auto* hand = engine::GameObject::Create("RightHand", go->GetTransform());
                auto* bag = engine::GameObject::Create("Bag", go->GetTransform())->AddComponent<HUB_WorkerStack>();
                bag->m_NbCurrencyGivenMax = 4;
                worker = go->AddComponent<HUB_Worker>();
                worker->m_Stack = bag;
                worker->m_RightHandTr = hand->GetTransform();
                worker->m_FeedSpeed = 4.0f;
                worker->m_HungrySpeed = 2.5f;
            }
            // Remembers the drawn position because Revive can move the worker; putting it back
            // keeps the fifty spread out at the start.
            const engine::Vector3 start = worker->GetTransform()->Position();
            worker->Revive(true);  // rescued at load; without a house it would wait at the HUB
            worker->GetTransform()->SetPosition(start);
            worker->SetWorkerCapacity(5);
            worker->SetAffectation(stone);
            // Comes last, when the bag, the capacity and the assigned currency are already set.
            worker->ChangeState(HUB_Worker::State::WAITING_FULL);
            workers.push_back(worker);
        }
    }
    void Run(double _Seconds) {
        // Adding 1/60 repeatedly gathers rounding error, so t can end just under the target and
        // cause one step too many. The small tolerance absorbs that: Run(1.0) makes 60 steps and
        // Run(60.0) makes 3,600.
        for (double t = 0.0; t < _Seconds - 1e-9; t += c_Step) runtime.Step(c_Step);
    }
};

void BM_FiftyHubWorkersHarvestFor60GameSeconds(benchmark::State& _State) {
    engine::Debug::SetConsoleEnabled(false);
    auto errors = std::make_shared<ErrorCount>();
    // Added before any planet is built, so errors logged during setup count too.
    engine::Debug::AddSink(errors);
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int32_t delivered = 0;
    for (auto _ : _State) {
        // Building the planet, including its one-second warm-up, stays out of the reported time.
        _State.PauseTiming();
        auto planet = std::make_unique<Planet>();
        _State.ResumeTiming();
        // A clock of its own, because the ratio of game to wall seconds needs the elapsed time as
        // a number inside the function.
        const auto start = std::chrono::steady_clock::now();
        planet->Run(60.0);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += 60.0;
        // Must be read before the planet is destroyed. It is overwritten each time, so the counter
        // shows the last iteration's delivery, not a sum.
        delivered = planet->hub->m_TotalCurrencyAmountHolded;
        _State.PauseTiming();
        // Destroys the planet while timing is paused; left to the end of the scope, the teardown
        // would be timed.
        planet.reset();
        _State.ResumeTiming();
    }
    engine::Debug::RemoveSink(errors);
    _State.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    _State.counters["units_delivered"] = static_cast<double>(delivered);
    _State.counters["error_lines"] = static_cast<double>(errors->errors);
    // Marks the result as failed, so a run that went wrong is not taken for a valid speed.
    if (errors->errors > 0) _State.SkipWithError("the run logged errors");
}
// The fixed count keeps the library from choosing its own: three planets, 180 timed game seconds
// in all.
BENCHMARK(BM_FiftyHubWorkersHarvestFor60GameSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
