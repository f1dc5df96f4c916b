// A frame of the real Game scene on planet 1 and planet 2 once loaded: the astronaut idle,
// and walking a loop by the scripted joystick; next to the engine's empty frame over the
// same number of objects, with the real-time factor (game seconds per wall second).
// Also the load itself, from loading the Game scene until the planet is in play, next to a
// bare parse of the files that load read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/SideBySide.h"
#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/Transform.h"
#include "engine/rendering/Screen.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Player.h"
#include "platform/save/SaveFileStore.h"
#include "platform/save/SaveValue.h"
#include "sdk/foundation/Application/PlayMode.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace fs = std::filesystem;

namespace {

using engine::Vector2;

// The joystick's ring on the HUD's reference screen, and how far the finger holds from it.
constexpr Vector2 c_Ring{540.0f, 400.0f};
constexpr float c_Reach = 200.0f;
// One loop of the walk, in frames.
constexpr int c_LoopFrames = 240;

std::map<int, size_t> g_Objects;  // by planet
std::map<int, std::vector<std::string>> g_FilesRead;  // by planet: the texts its load read

// The Game scene on a planet, from a fresh save folder, in the GAME phase with the
// astronaut free to move.
struct PlanetWorld {
    fs::path dir;
    std::unique_ptr<engine::Runtime> runtime;
    std::shared_ptr<engine::ScriptedInput> finger;
    bool ready = false;
    double loadSeconds = 0.0;

    // Loads the Game scene on the planet and plays until the astronaut is free to move;
    // with `onlyLoad`, stops once the planet is in play.
    explicit PlanetWorld(int planet, bool onlyLoad = false) {
        engine::Debug::SetConsoleEnabled(false);
        dir = fs::temp_directory_path() / ("outpost-bench-planet-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        Nuvio::Sdk::Foundation::ThreadInfo::Init();
        Nuvio::Sdk::Foundation::PlayMode::SetIsPlaying(true);
        RavuvEvora::Tarsk::Config::Reset();
        engine::Resources::UnloadAll();
        engine::Content::SetRoot(OUTPOST_CONTENT_DIR);
        engine::ContentLog::ResetErrorCount();
        auto store = std::make_shared<platform::SaveFileStore>(dir.string());
        SaveManager::SetStore(store);
        runtime = std::make_unique<engine::Runtime>();
        RegisterGameFlow();
        RegisterLocalisationSoundAndDeviceServices();
        engine::Screen::SetResolution(1080, 1920);
        finger = engine::ScriptedInput::Install();
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(
            nlohmann::json{{"ADAPTATIVE_MONET_ENABLED", false}, {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.0}});
        store->Save("Level", platform::SaveValue(int32_t{planet}), SaveManager::c_PlayerFile);
        std::vector<std::string> read;
        engine::Content::SetReadObserver([&read](std::string_view, const std::string& text) { read.push_back(text); });
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = engine::SceneManager::LoadScene("Game");
        for (int i = 0; loaded && i < 600 && !InGame(); ++i) Step();
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        engine::Content::SetReadObserver({});
        g_FilesRead[planet] = std::move(read);
        if (!loaded) return;
        if (onlyLoad) {
            ready = InGame() && engine::ContentLog::ErrorCount() == 0;
            return;
        }
        // The planet's current mission may open with a camera pan, which holds the astronaut.
        Player* player = SingletonMB<Player>::Instance();
        for (int i = 0; i < 60 * 15 && player && player->IsBlocked(); ++i) Step();
        for (int i = 0; i < 60; ++i) Step();
        ready = InGame() && player && !player->IsBlocked() && engine::ContentLog::ErrorCount() == 0;
    }
    ~PlanetWorld() {
        finger.reset();
        runtime.reset();
        SaveManager::SetStore(nullptr);
        engine::Resources::UnloadAll();
        engine::Screen::ResetSettings();
        engine::Application::ResetSettings();
        RavuvEvora::Tarsk::Config::Reset();
        engine::MainThreadQueue::Instance().Clear();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    static bool InGame() {
        FSMManager* fsm = SingletonMB<FSMManager>::Instance();
        return fsm && fsm->CurrentPhase() == GamePhase::GAME;
    }
    void Step() { runtime->Step(benchsupport::c_Frame); }
    static size_t ObjectCount() { return engine::Object::FindObjectsOfType<engine::Transform>(true).size(); }
};

void PlanetIdle(benchmark::State& state) {
    const int planet = static_cast<int>(state.range(0));
    PlanetWorld world(planet);
    if (!world.ready) {
        state.SkipWithError("the planet did not reach play");
        return;
    }
    g_Objects[planet] = PlanetWorld::ObjectCount();
    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(g_Objects[planet]);
}
BENCHMARK(PlanetIdle)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PlanetWalking(benchmark::State& state) {
    const int planet = static_cast<int>(state.range(0));
    PlanetWorld world(planet);
    if (!world.ready) {
        state.SkipWithError("the planet did not reach play");
        return;
    }
    auto at = [](int frame) {
        const float a = 6.2831853f * static_cast<float>(frame % c_LoopFrames) / c_LoopFrames;
        return c_Ring + Vector2(std::cos(a), std::sin(a)) * c_Reach;
    };
    world.finger->TouchDown(c_Ring).DragTo(at(0), 2);
    for (int i = 0; i < 3; ++i) world.Step();
    Player* player = SingletonMB<Player>::Instance();
    int frame = 0;
    // The astronaut moves in physics steps (50 a second), so a single frame of 1/60 s may
    // hold none: it must have walked over a few frames before the timed ones, or the walk
    // measures nothing.
    const engine::Vector3 start = player->GetTransform()->Position();
    for (int i = 0; i < 10; ++i) {
        world.finger->DragTo(at(++frame), 1);
        world.Step();
    }
    float walked = engine::Vector3::Distance(player->GetTransform()->Position(), start);
    engine::Vector3 last = player->GetTransform()->Position();
    float walkedTimed = 0.0f;
    for (auto _ : state) {
        world.finger->DragTo(at(++frame), 1);
        world.Step();
        const engine::Vector3 now = player->GetTransform()->Position();
        walkedTimed += engine::Vector3::Distance(now, last);
        last = now;
    }
    world.finger->TouchUp();
    state.counters["objects"] = static_cast<double>(PlanetWorld::ObjectCount());
    state.counters["walked_per_frame"] = static_cast<double>(walkedTimed) / static_cast<double>(state.iterations());
    if (walked <= 0.0f) {
        engine::NavMeshHit hit;
        const bool onGround = engine::NavMesh::SamplePosition(last, hit, 2.0f, engine::NavMesh::AllAreas);
        const std::string why = benchsupport::Format(
            "the astronaut did not walk (state %d, speed %.2f, at %.2f %.2f %.2f, walkable ground within 2: %d)",
            static_cast<int>(player->m_State), static_cast<double>(player->m_Speed), static_cast<double>(last.x),
            static_cast<double>(last.y), static_cast<double>(last.z), onGround);
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(PlanetWalking)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Loading the Game scene until the planet is in play (the frames it takes included).
void PlanetLoad(benchmark::State& state) {
    const int planet = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PlanetWorld world(planet, true);
        if (!world.ready) {
            state.SkipWithError("the planet did not reach play");
            return;
        }
        state.SetIterationTime(world.loadSeconds);
    }
    size_t bytes = 0;
    for (const std::string& text : g_FilesRead[planet]) bytes += text.size();
    state.counters["files"] = static_cast<double>(g_FilesRead[planet].size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PlanetLoad)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// nlohmann alone over the texts of the files the load read (those that are JSON).
void ParseFilesRead(benchmark::State& state) {
    const int planet = static_cast<int>(state.range(0));
    std::vector<const std::string*> json;
    for (const std::string& text : g_FilesRead[planet])
        if (nlohmann::json::accept(text)) json.push_back(&text);
    for (auto _ : state)
        for (const std::string* text : json) benchmark::DoNotOptimize(nlohmann::json::parse(*text));
    state.counters["files"] = static_cast<double>(json.size());
}
BENCHMARK(ParseFilesRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The engine alone over as many objects as the planet had.
void EmptyFrame(benchmark::State& state) {
    const int planet = static_cast<int>(state.range(0));
    benchsupport::RunEmptyFrames(state, g_Objects.count(planet) ? g_Objects[planet] : 700);
}
BENCHMARK(EmptyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

benchsupport::Ratio Line(const std::string& name, int planet, const char* what) {
    return {name + "/" + std::to_string(planet), "EmptyFrame/" + std::to_string(planet),
            "planet " + std::to_string(planet) + " " + what + " frame / empty frame",
            [planet](double frame, double empty) {
                return benchsupport::Format("(%.1f us vs %.1f us for %zu objects; %.0fx real time)", frame, empty,
                                            g_Objects.count(planet) ? g_Objects[planet] : size_t{0},
                                            1e6 * benchsupport::c_Frame / frame);
            }};
}

benchsupport::Ratio LoadLine(int planet) {
    return {"PlanetLoad/" + std::to_string(planet) + "/iterations:3/manual_time", "ParseFilesRead/" + std::to_string(planet),
            "planet " + std::to_string(planet) + " load / bare parse of its files",
            [](double load, double parse) { return benchsupport::Format("(%.1f ms vs %.1f ms)", load, parse); }};
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunSideBySide(argc, argv,
                                       {Line("PlanetIdle", 1, "idle"), Line("PlanetWalking", 1, "walking"),
                                        Line("PlanetIdle", 2, "idle"), Line("PlanetWalking", 2, "walking"),
                                        LoadLine(1), LoadLine(2)});
}
