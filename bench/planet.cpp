// The autoplay pilot playing planet 1 and planet 2 of the shipped game from a fresh install for
// ten minutes of game time (or until it finishes the planet): game seconds per wall second,
// beside the engine's empty frame over as many objects and components as the planet has. Then
// ten planet cycles in one process, each loading the scene "Game" again as a planet change does:
// the resident size after the tenth against after the first. A growth there is a leak (objects,
// subscriptions, routines or pooled meshes never released).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/autoplay/Pilot.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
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
    // Plays `_Planets` planets or `_MaxSeconds` of game time; false when the pilot got stuck.
    bool Play(int32_t _Planets, double _MaxSeconds) {
        outpost::autoplay::Pilot::Options options;
        options.planets = _Planets;
        options.out = nullptr;
        options.stuckSeconds = _MaxSeconds + 1.0;  // it keeps trying for the whole measure
        m_Pilot = std::make_unique<outpost::autoplay::Pilot>(m_Input, options);
        const double end = engine::Time::TimeAsDouble() + _MaxSeconds;
        while (!m_Pilot->Done() && engine::Time::TimeAsDouble() < end) {
            m_Runtime->Step(1.0 / 60.0);
            m_Pilot->Frame();
            const auto live = static_cast<int64_t>(m_Runtime->Objects().LiveObjectCount());
            if (live > m_Peak.objects) {
                m_Peak.objects = live;
                m_Peak.components = static_cast<int64_t>(m_Runtime->Objects().BehaviourCount());
            }
        }
        return !m_Pilot->Stuck();
    }
    // The next cycle: the scene "Game" again, from what is saved.
    void Reload() { engine::SceneManager::LoadScene("Game"); }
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
BENCHMARK(AutoplayPlanet)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(EmptyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Ten planet cycles in one process: the resident size after the first and after the tenth.
void PlanetCycles(benchmark::State& state) {
    for (auto _ : state) {
        Game run(1);
        int64_t first = 0;
        bool ok = true;
        for (int32_t cycle = 1; cycle <= 10 && ok; ++cycle) {
            if (cycle > 1) run.Reload();
            ok = run.Play(1, 120.0);
            if (cycle == 1) first = ResidentKiB();
        }
        const int64_t last = ResidentKiB();
        if (!ok) {
            state.SkipWithError(("the pilot stopped: " + run.Why()).c_str());
            break;
        }
        state.counters["rss_first_cycle_KiB"] = static_cast<double>(first);
        state.counters["rss_tenth_cycle_KiB"] = static_cast<double>(last);
        state.counters["rss_growth_pct"] = first > 0 ? 100.0 * static_cast<double>(last - first) / static_cast<double>(first) : 0.0;
    }
}
BENCHMARK(PlanetCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
