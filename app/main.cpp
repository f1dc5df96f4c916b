// Outpost. Boots the engine headless and plays the game from its boot scene on the virtual
// clock: the boot scene loads "Game", which loads the saved planet; every phase change is
// printed. The run ends after a number of frames or of game seconds, whichever comes first.
//
//   outpost [--headless] [--frames N] [--seconds S] [--seed N] [--data-dir DIR]
//           [--content-dir DIR] [--scene NAME]
//
// A bad option or value stops it with exit status 2. Broken content (an unreadable scene,
// unknown types or fields, dangling references, a level that cannot load) makes it stop with
// exit status 1 after printing the errors.
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/RuntimeInitialize.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "platform/ads/ScriptableAdQualityPlugin.h"
#include "platform/ads/ScriptableMediationPlugin.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "sdk/startup/SdkStartup.h"

namespace {

struct Options {
    // Twenty seconds at 60 fps: enough to pass the remote layer's first fetch (which keeps to the
    // wall clock and can take several seconds when the configuration host does not answer) and
    // play a while on the planet.
    int32_t frames = 1200;
    std::optional<double> seconds;
    uint32_t seed = 2024;
    std::string scene = "Boot";
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
};

// Whole numbers from `low` to `high`, in decimal.
CLI::Validator WholeNumber(int64_t low, int64_t high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            auto [at, error] = std::from_chars(text.data(), end, value);
            if (error != std::errc() || at != end || value < low || value > high)
                return "\"" + text + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return std::string();
        },
        std::to_string(low) + ".." + std::to_string(high));
}

// Finite decimal numbers above 0.
CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0)
                return "\"" + text + "\" is not a number of seconds above 0";
            return std::string();
        },
        "SECONDS>0");
}

// Nothing (the options are set) or the exit status: 0 after --help, 2 for a bad option.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app("Outpost: plays the game headless on the virtual clock.", "outpost");
    bool headless = true;
    app.add_flag("--headless", headless, "run without a window (the only mode of this build)");
    app.add_option("--frames", options.frames, "frames to run at most")
        ->check(WholeNumber(1, std::numeric_limits<int32_t>::max()))
        ->capture_default_str();
    app.add_option("--seconds", options.seconds, "seconds of game time to run at most")->check(PositiveSeconds());
    app.add_option("--seed", options.seed, "seed of the engine's random numbers")
        ->check(WholeNumber(0, std::numeric_limits<uint32_t>::max()))
        ->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "folder of the save files (the persistent-data path)");
    app.add_option("--content-dir", options.contentDir, "content folder to run instead of the build's")
        ->check(CLI::ExistingDirectory);
    app.add_option("--scene", options.scene, "first scene to load")->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

int ContentFailure(const char* when) {
    std::fprintf(stderr, "outpost: %d content error(s) %s; stopping\n", engine::ContentLog::ErrorCount(), when);
    return 1;
}

// Prints every phase change with the game time and the saved planet.
engine::Subscription PrintPhases() {
    return FSMManager::onGamePhaseChanged.Subscribe([](GamePhase _Old, GamePhase _New) {
        SaveManager* save = SingletonMB<SaveManager>::Instance();
        std::printf("  t=%.2fs phase %s -> %s (planet %d)\n", static_cast<double>(engine::Time::GameTime()),
                    ToString(_Old), ToString(_New), save ? save->GetLevel() : 0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // phases in order with the log lines
    engine::Debug::SetConsoleEnabled(true);
    Options options;
    if (std::optional<int> status = ParseOptions(argc, argv, options)) return *status;
    if (options.contentDir) engine::Content::SetRoot(*options.contentDir);
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);

    // Headless, the platform's timers (request time-outs, retry waits) run on the frames'
    // clock, so a run of N frames sees the same remote start-up whatever the machine's speed.
    auto clock = std::make_shared<platform::ManualClock>();
    platform::IClock::SetDefault(clock);
    // This machine has no advert network: the mediation plugin fills every load after a
    // second of the frames' clock and completes every show.
    auto mediation = std::make_shared<platform::ScriptableMediationPlugin>();
    mediation->SetClock(clock);
    for (auto format : {platform::MediationFormat::Rewarded, platform::MediationFormat::Interstitial}) {
        mediation->SetLoadOutcome(format, platform::ScriptableMediationPlugin::LoadOutcome::Succeed, std::chrono::seconds(1));
        mediation->SetShowOutcome(format, platform::ScriptableMediationPlugin::ShowOutcome::Complete);
    }
    mediation->SetBannerLoadOutcome(platform::ScriptableMediationPlugin::LoadOutcome::Succeed, std::chrono::seconds(1));
    platform::MediationPlugin::SetInstance(mediation);
    // The ad-quality SDK judges every watched advert the mediation plugin loads as clean.
    auto quality = std::make_shared<platform::ScriptableAdQualityPlugin>();
    quality->SetVerdict(platform::ScriptableAdQualityPlugin::Verdict::Analyzed);
    quality->Observe(mediation);
    platform::AdQualityPlugin::SetInstance(quality);

    engine::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    Nuvio::Sdk::Foundation::ThreadInfo::Init();
    engine::Runtime runtime(settings);
    RegisterGameFlow();
    RegisterLocalisationSoundAndDeviceServices();
    // The SDK registers its services before the first scene and starts after it loads.
    Nuvio::Sdk::Foundation::SdkStartup::RegisterRuntimeCallbacks();
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::BeforeSceneLoad);

    std::printf("Outpost: content %s, data %s, seed %u\n", engine::Content::Root().c_str(),
                engine::Application::PersistentDataPath().c_str(), options.seed);
    if (!engine::SceneManager::LoadScene(options.scene) || engine::ContentLog::ErrorCount() > 0)
        return ContentFailure(("loading scene " + options.scene).c_str());
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::AfterSceneLoad);

    std::printf("Scene %s: running at most %d frames", engine::SceneManager::ActiveSceneName().c_str(), options.frames);
    if (options.seconds) std::printf(" or %.2f s", *options.seconds);
    std::printf(" headless at %d fps\n", static_cast<int>(1.0 / runtime.DefaultFrameTime() + 0.5));
    engine::Subscription phases = PrintPhases();
    const auto pacingStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration paced{};
    for (int32_t i = 0; i < options.frames && !runtime.QuitRequested(); ++i) {
        if (options.seconds && engine::Time::TimeAsDouble() >= *options.seconds) break;
        runtime.Step();
        const auto frame = std::chrono::duration_cast<platform::Duration>(
            std::chrono::duration<double>(engine::Time::UnscaledDeltaTime()));
        // While the remote layer starts, its requests run for real on other threads: the
        // frames then keep to the wall clock, so a request gets the real time its time-out
        // allows, as on a device.
        if (!RavuvEvora::Tarsk::Config::Initialized()) {
            paced += frame;
            std::this_thread::sleep_until(pacingStart + paced);
        }
        clock->Advance(frame);
    }
    phases.Unsubscribe();
    if (engine::ContentLog::ErrorCount() > 0) return ContentFailure("while running");

    std::printf("Done: %d frames, %.2f s of game time\n", engine::Time::FrameCount(),
                static_cast<double>(engine::Time::GameTime()));
    if (FSMManager* fsm = SingletonMB<FSMManager>::Instance()) {
        SaveManager* save = SingletonMB<SaveManager>::Instance();
        std::printf("Scene %s: phase %s on planet %d (%s)\n", engine::SceneManager::ActiveSceneName().c_str(),
                    ToString(fsm->CurrentPhase()), save ? save->GetLevel() : 0,
                    save ? save->GetLevelName().c_str() : "");
    }
    if (RavuvEvora::Tarsk::Config::Initialized())
        std::printf("Remote variables: initialised; TARGET_FRAMERATE = %d\n", DVR::TARGET_FRAMERATE());
    else
        std::printf("Remote variables: first fetch still running (the game reads compiled defaults)\n");
    runtime.Quit();
    Nuvio::Sdk::Foundation::SdkStartup::Shutdown();
    platform::IClock::SetDefault(nullptr);
    return 0;
}
