// The autoplay pilot playing planet 1 and planet 2 of the shipped game from a fresh install for
// ten minutes of game time (or until it finishes the planet): game seconds per wall second,
// beside the engine's empty frame over as many objects and components as the planet has. Then
// ten planet cycles in one process: the pilot plays on through the planet map, ten planets to
// take-off (the planets wrap around after the last), and the resident size at each take-off is
// printed with what lives then (objects, components, routines, cached resources, the heap in
// use). The tenth against the first: a growth there is a leak (objects, subscriptions,
// routines or pooled meshes never released).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/autoplay/Pilot.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/rendering/Screen.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Save/SaveManager.h"
#include "platform/ads/MediationPlugin.h"
#include "platform/ads/ScriptableMediationPlugin.h"
#include "platform/save/SaveFileStore.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
    int64_t objects = 0;
    int64_t components = 0;
};
Counts g_PlanetCounts[3];

int64_t ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

// The shipped game over a fresh data folder, with the pilot's touches as the input.
class Game {
public:
    explicit Game(int32_t _Planet) : m_Dir(fs::temp_directory_path() / ("outpost-bench-planet-" + std::to_string(::getpid()))) {
        engine::Debug::SetConsoleEnabled(false);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        engine::Application::SetPersistentDataPath(m_Dir.string());
        engine::PlayerPrefs::Reload();  // a fresh install: nothing kept from an earlier run in this process
        Nuvio::Sdk::Foundation::ThreadInfo::Init();
        auto mediation = std::make_shared<platform::ScriptableMediationPlugin>();
        for (auto format : {platform::MediationFormat::Rewarded, platform::MediationFormat::Interstitial}) {
            mediation->SetLoadOutcome(format, platform::ScriptableMediationPlugin::LoadOutcome::Succeed, std::chrono::seconds(0));
            mediation->SetShowOutcome(format, platform::ScriptableMediationPlugin::ShowOutcome::Complete);
        }
        platform::MediationPlugin::SetInstance(mediation);
        m_Runtime = std::make_unique<engine::Runtime>();
        RegisterGameFlow();
        RegisterLocalisationSoundAndDeviceServices();
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate();
        platform::SaveFileStore::Options options;
        options.flushToDisk = false;
        m_Store = std::make_shared<platform::SaveFileStore>(m_Dir.string(), options);
        SaveManager::SetStore(m_Store);
        if (_Planet > 1) {
            m_Store->Save("Level", platform::SaveValue(_Planet), SaveManager::c_PlayerFile);
            m_Store->StoreCachedFile(SaveManager::c_PlayerFile);
        }
        engine::Screen::SetResolution(1080, 1920);
        m_Input = engine::ScriptedInput::Install();
        engine::SceneManager::LoadScene("Game");
    }
    ~Game() {
        m_Pilot.reset();
        m_Runtime.reset();
        SaveManager::SetStore(nullptr);
        engine::Resources::UnloadAll();
        platform::MediationPlugin::SetInstance(nullptr);
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    // Plays `_Planets` planets or `_MaxSeconds` of game time (or `_MaxWall` of wall time when
    // above 0); false when the pilot got stuck (`_StuckSeconds` of game time without progress,
    // or, when 0, the whole measure). `_OnPlanet` hears each planet's take-off.
    bool Play(int32_t _Planets, double _MaxSeconds, double _StuckSeconds = 0.0, double _MaxWall = 0.0,
              const std::function<void(int32_t)>& _OnPlanet = nullptr) {
        outpost::autoplay::Pilot::Options options;
        options.planets = _Planets;
        options.out = nullptr;
        options.stuckSeconds = _StuckSeconds > 0.0 ? _StuckSeconds : _MaxSeconds + 1.0;
        m_Pilot = std::make_unique<outpost::autoplay::Pilot>(m_Input, options);
        const double end = engine::Time::TimeAsDouble() + _MaxSeconds;
        const auto began = std::chrono::steady_clock::now();
        int32_t finished = 0;
        while (!m_Pilot->Done() && engine::Time::TimeAsDouble() < end) {
            m_Runtime->Step(1.0 / 60.0);
            m_Pilot->Frame();
            const auto live = static_cast<int64_t>(m_Runtime->Objects().LiveObjectCount());
            if (live > m_Peak.objects) {
                m_Peak.objects = live;
                m_Peak.components = static_cast<int64_t>(m_Runtime->Objects().BehaviourCount());
            }
            if (m_Pilot->PlanetsFinished() > finished) {
                finished = m_Pilot->PlanetsFinished();
                if (_OnPlanet) _OnPlanet(finished);
            }
            if (_MaxWall > 0.0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > _MaxWall)
                break;
        }
        return !m_Pilot->Stuck();
    }
    engine::Runtime& Runtime() { return *m_Runtime; }
    std::string Why() const { return m_Pilot ? m_Pilot->StuckMessage() : std::string(); }
    Counts Peak() const { return m_Peak; }

private:
    fs::path m_Dir;
    std::unique_ptr<engine::Runtime> m_Runtime;
    std::shared_ptr<platform::SaveFileStore> m_Store;
    std::shared_ptr<engine::ScriptedInput> m_Input;
    std::unique_ptr<outpost::autoplay::Pilot> m_Pilot;
    Counts m_Peak;
};

void AutoplayPlanet(benchmark::State& state) {
    const int32_t planet = static_cast<int32_t>(state.range(0));
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        Game run(planet);
        const double start = engine::Time::TimeAsDouble();
        const auto began = std::chrono::steady_clock::now();
        run.Play(1, 600.0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        game += engine::Time::TimeAsDouble() - start;
        g_PlanetCounts[planet] = run.Peak();
    }
    state.counters["game_s_per_wall_s"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(g_PlanetCounts[planet].objects);
}

struct Empty : engine::Behaviour {
    void Update() override {}
};

// The engine's frame over as many objects and components as the planet had, doing nothing.
void EmptyFrame(benchmark::State& state) {
    const int32_t planet = static_cast<int32_t>(state.range(0));
    const Counts counts = g_PlanetCounts[planet].objects > 0 ? g_PlanetCounts[planet] : Counts{2000, 3000};
    engine::Runtime runtime;
    for (int64_t i = 0; i < counts.objects; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Object");
        if (i < counts.components) object->AddComponent<Empty>();
    }
    runtime.Step(1.0 / 60.0);
    for (auto _ : state) runtime.Step(1.0 / 60.0);
    const double seconds = static_cast<double>(state.iterations()) / 60.0;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(counts.objects);
}

// What lives at one planet's take-off.
struct Cycle {
    int32_t planet = 0;  // the planet played, as the save numbers it
    std::string name;    // its level ("Planet1"...): the planets wrap around
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int64_t residentKiB = 0;
    int64_t heapKiB = 0;  // handed out by malloc and not freed
    size_t objects = 0;
    size_t components = 0;
    size_t routines = 0;
    size_t resources = 0;
};

int64_t HeapInUseKiB() { return static_cast<int64_t>(mallinfo2().uordblks / 1024); }

// Ten planets played to take-off by one pilot in one process, on through the planet map: the
// resident size at each take-off, the tenth against the first.
void PlanetCycles(benchmark::State& state) {
    constexpr int32_t c_Cycles = 10;
    constexpr double c_WallLimit = 240.0;
    for (auto _ : state) {
        Game run(1);
        std::vector<Cycle> cycles;
        const auto began = std::chrono::steady_clock::now();
        const bool ok = run.Play(c_Cycles, 1e9, outpost::autoplay::Pilot::Options().stuckSeconds, c_WallLimit, [&](int32_t) {
            Cycle cycle;
            SaveManager* save = SingletonMB<SaveManager>::Instance();
            cycle.planet = save ? save->GetLevel() - 1 : 0;  // the take-off has moved the save on
            cycle.name = save ? save->GetLevelName() : std::string();
            cycle.gameSeconds = engine::Time::TimeAsDouble();
            cycle.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            cycle.residentKiB = ResidentKiB();
            cycle.heapKiB = HeapInUseKiB();
            cycle.objects = run.Runtime().Objects().LiveObjectCount();
            cycle.components = run.Runtime().Objects().BehaviourCount();
            cycle.routines = run.Runtime().Routines().ActiveCount();
            cycle.resources = engine::Resources::CachedCount();
            cycles.push_back(cycle);
        });
        // Beside each cycle, the growth since the same level's last take-off: the assets of a
        // level stay cached once loaded, so the first round of the planets grows by their size.
        std::printf("%5s %6s %-8s %9s %8s %10s %10s %8s %10s %8s %9s %12s\n", "cycle", "planet", "level", "game_s",
                    "wall_s", "rss_KiB", "heap_KiB", "objects", "components", "routines", "resources", "rss_vs_last");
        for (size_t i = 0; i < cycles.size(); ++i) {
            const Cycle& c = cycles[i];
            std::string since = "-";
            for (size_t k = i; k-- > 0;) {
                if (cycles[k].name != c.name || cycles[k].residentKiB <= 0) continue;
                char text[32];
                std::snprintf(text, sizeof text, "%+.1f %%",
                              100.0 * static_cast<double>(c.residentKiB - cycles[k].residentKiB) / static_cast<double>(cycles[k].residentKiB));
                since = text;
                break;
            }
            std::printf("%5zu %6d %-8s %9.1f %8.1f %10lld %10lld %8zu %10zu %8zu %9zu %12s\n", i + 1, c.planet, c.name.c_str(),
                        c.gameSeconds, c.wallSeconds, static_cast<long long>(c.residentKiB), static_cast<long long>(c.heapKiB),
                        c.objects, c.components, c.routines, c.resources, since.c_str());
        }
        if (!ok) std::printf("the pilot stopped after %zu planet(s): %s\n", cycles.size(), run.Why().c_str());
        else if (static_cast<int32_t>(cycles.size()) < c_Cycles)
            std::printf("only %zu of %d planet cycles within %.0f s of wall time\n", cycles.size(), c_Cycles, c_WallLimit);
        if (cycles.empty()) {
            state.SkipWithError("no planet finished");
            break;
        }
        const Cycle& first = cycles.front();
        const Cycle& last = cycles.back();
        const double ratio = first.residentKiB > 0 ? static_cast<double>(last.residentKiB) / static_cast<double>(first.residentKiB) : 0.0;
        std::printf("resident size: %lld KiB after the first planet cycle, %lld KiB after cycle %zu: ratio %.3f (%+.1f %%)\n",
                    static_cast<long long>(first.residentKiB), static_cast<long long>(last.residentKiB), cycles.size(), ratio,
                    100.0 * (ratio - 1.0));
        state.counters["cycles"] = static_cast<double>(cycles.size());
        state.counters["rss_first_cycle_KiB"] = static_cast<double>(first.residentKiB);
        state.counters["rss_last_cycle_KiB"] = static_cast<double>(last.residentKiB);
        state.counters["rss_ratio"] = ratio;
        state.counters["heap_first_cycle_KiB"] = static_cast<double>(first.heapKiB);
        state.counters["heap_last_cycle_KiB"] = static_cast<double>(last.heapKiB);
        if (!ok) state.SkipWithError(("the pilot stopped after " + std::to_string(cycles.size()) + " planet(s): " + run.Why()).c_str());
    }
}

// The cycles first: a planet measure leaves the process in a state (from its start on a saved
// planet 2) in which a later pilot got stuck on planet 2's hull.
BENCHMARK(PlanetCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoplayPlanet)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
