// Outpost. Boots the engine headless and plays the game from its boot scene on the virtual
// clock: the boot scene loads "Game", which loads the saved planet. The console tells the
// game's story (phases, planets, missions) and shows errors; the full log of the engine, the
// game and the SDK goes to "outpost.log" in the data folder (and to the console too with
// --verbose). The run ends after a number of frames or of game seconds, whichever comes first.
//
//   outpost [--headless] [--frames N] [--seconds S] [--seed N] [--data-dir DIR]
//           [--content-dir DIR] [--scene NAME] [--verbose]
//           [--autoplay [--planets N] [--until-mission N]]
//
// With --autoplay a built-in pilot plays through N planets (1 unless said) with the touches a
// player would make; the run ends when they are finished (exit status 0), or with exit status 1
// and the mission it was stuck on when the game stops moving on.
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

#include "app/autoplay/Pilot.h"
#include "app/console/GameStory.h"
#include "app/console/LogFile.h"
#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/rendering/Screen.h"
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
#include "platform/store/ScriptablePurchaseStore.h"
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
    bool verbose = false;
    bool autoplay = false;
    int32_t planets = 1;
    int32_t untilMission = 0;
    bool framesGiven = false;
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
    app.add_flag("--autoplay", options.autoplay, "let the pilot play through planets with a player's touches");
    app.add_option("--planets", options.planets, "planets the pilot plays through (with --autoplay)")
        ->check(WholeNumber(1, 1000))
        ->capture_default_str();
    app.add_option("--until-mission", options.untilMission,
                   "with --autoplay, also stop once the mission panel shows this mission number")
        ->check(WholeNumber(1, 100000));
    app.add_flag("--verbose", options.verbose, "also print every log line (they always go to outpost.log in the data folder)");
    try {
        app.parse(argc, argv);
        options.framesGiven = app.count("--frames") > 0;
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

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the story in order with the error lines
    Options options;
    if (std::optional<int> status = ParseOptions(argc, argv, options)) return *status;
    if (options.contentDir) engine::Content::SetRoot(*options.contentDir);
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
    // Every line to the log file; the console shows errors, or everything with --verbose.
    engine::Debug::SetConsoleEnabled(options.verbose);
    const std::string logPath = engine::Application::PersistentDataPath() + "/outpost.log";
    std::shared_ptr<outpost::console::LogFile> logFile = outpost::console::LogFile::Open(logPath);
    if (logFile) engine::Debug::AddSink(logFile);
    std::shared_ptr<outpost::console::ConsoleProblems> problems;
    if (!options.verbose) {
        problems = std::make_shared<outpost::console::ConsoleProblems>(false);
        engine::Debug::AddSink(problems);
    }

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
    // Nor a store account: the purchase stand-in takes every payment and keeps its records
    // beside the save files, as a phone's store keeps them across the game's restarts.
    auto purchases = std::make_shared<platform::ScriptablePurchaseStore>();
    purchases->SetRecordFile(engine::Application::PersistentDataPath() + "/store-records.json");
    platform::PurchaseStore::SetInstance(purchases);

    engine::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    Nuvio::Sdk::Foundation::ThreadInfo::Init();
    engine::Runtime runtime(settings);
    RegisterGameFlow();
    RegisterLocalisationSoundAndDeviceServices();
    // The SDK registers its services before the first scene and starts after it loads.
    Nuvio::Sdk::Foundation::SdkStartup::RegisterRuntimeCallbacks();
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::BeforeSceneLoad);

    std::printf("Outpost: content %s, data %s, seed %u, log %s\n", engine::Content::Root().c_str(),
                engine::Application::PersistentDataPath().c_str(), options.seed, logFile ? logPath.c_str() : "none");
    if (!engine::SceneManager::LoadScene(options.scene) || engine::ContentLog::ErrorCount() > 0)
        return ContentFailure(("loading scene " + options.scene).c_str());
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::AfterSceneLoad);

    std::printf("Scene %s: running at most %d frames", engine::SceneManager::ActiveSceneName().c_str(), options.frames);
    if (options.seconds) std::printf(" or %.2f s", *options.seconds);
    std::printf(" headless at %d fps\n", static_cast<int>(1.0 / runtime.DefaultFrameTime() + 0.5));
    auto story = std::make_unique<outpost::console::GameStory>();
    std::unique_ptr<outpost::autoplay::Pilot> pilot;
    if (options.autoplay) {
        engine::Screen::SetResolution(1080, 1920);
        outpost::autoplay::Pilot::Options pilotOptions;
        pilotOptions.planets = options.planets;
        pilotOptions.untilMission = options.untilMission;
        pilotOptions.seed = options.seed;
        pilotOptions.trace = std::getenv("OUTPOST_AUTOPLAY_TRACE") != nullptr;
        pilot = std::make_unique<outpost::autoplay::Pilot>(engine::ScriptedInput::Install(), pilotOptions);
        if (!options.framesGiven) options.frames = std::numeric_limits<int32_t>::max();
        std::printf("Autoplay: %d planet(s), seed %u\n", options.planets, options.seed);
    }
    const auto pacingStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration paced{};
    for (int32_t i = 0; i < options.frames && !runtime.QuitRequested(); ++i) {
        if (options.seconds && engine::Time::TimeAsDouble() >= *options.seconds) break;
        runtime.Step();
        story->Frame();
        if (pilot) {
            pilot->Frame();
            if (pilot->Done()) break;
        }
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
    story.reset();
    if (engine::ContentLog::ErrorCount() > 0) return ContentFailure("while running");
    int status = 0;
    if (pilot) {
        if (pilot->Stuck()) {
            std::fprintf(stderr, "outpost: autoplay %s; stopping\n", pilot->StuckMessage().c_str());
            status = 1;
        } else if (!pilot->Done()) {
            std::fprintf(stderr, "outpost: autoplay finished %d of %d planet(s) before the run's end\n",
                         pilot->PlanetsFinished(), options.planets);
            status = 1;
        } else if (pilot->ReachedMission()) {
            std::printf("Autoplay: reached mission %d, %d planet(s) finished, %d rewarded video(s), %d purchase(s)\n",
                        pilot->MissionNumber(), pilot->PlanetsFinished(), pilot->VideosWatched(),
                        pilot->PurchasesMade());
        } else {
            std::printf("Autoplay: %d planet(s) finished, %d rewarded video(s), %d purchase(s)\n",
                        pilot->PlanetsFinished(), pilot->VideosWatched(), pilot->PurchasesMade());
        }
        pilot.reset();
    }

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
    if (problems) engine::Debug::RemoveSink(problems);
    if (logFile) engine::Debug::RemoveSink(logFile);
    return status;
}
