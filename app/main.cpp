// Outpost. Boots the engine headless, loads the boot scene from the content folder and
// runs it for a number of frames on the virtual clock.
//
//   outpost [--headless] [--frames N] [--seed N] [--data-dir DIR] [--content-dir DIR] [--scene NAME]
//
// Broken content (an unreadable scene, unknown types or fields, dangling references)
// makes it stop with exit status 1 after printing the errors.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/RuntimeInitialize.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FlowRegistration.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Tunables/DVR.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "sdk/startup/SdkStartup.h"

namespace {

struct Stats {
    int32_t spawned = 0;
    int32_t destroyed = 0;
    int32_t fixedSteps = 0;
};
Stats g_stats;

// Circles the origin in the physics step.
class Orbiter : public engine::Behaviour {
public:
    float m_Radius = 3.0f;
    float m_DegreesPerSecond = 45.0f;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Radius", m_Radius);
        v.Field("m_DegreesPerSecond", m_DegreesPerSecond);
    }
    void FixedUpdate() override {
        ++g_stats.fixedSteps;
        m_Angle += m_DegreesPerSecond * engine::Time::DeltaTime();
        GetTransform()->SetPosition(engine::Quaternion::Euler(0, m_Angle, 0) * engine::Vector3(0, 0, m_Radius));
    }

private:
    float m_Angle = 0.0f;
};

// Marks a crate's end.
class Crate : public engine::Behaviour {
public:
    void OnDestroy() override { ++g_stats.destroyed; }
};

// Drops a crate from its template at a random spot every interval; each lasts a while.
class CrateDropper : public engine::Behaviour {
public:
    engine::TemplateRef<Crate> m_CratePrefab;
    float m_Interval = 0.5f;
    float m_Lifetime = 1.2f;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_CratePrefab", m_CratePrefab);
        v.Field("m_Interval", m_Interval);
        v.Field("m_Lifetime", m_Lifetime);
    }
    void Start() override { StartRoutine(DropCrates()); }

private:
    engine::Routine DropCrates() {
        for (;;) {
            co_await engine::WaitForSeconds(m_Interval);
            engine::Vector3 at(engine::Random::InsideUnitCircle() * 5.0f);
            Crate* crate = engine::Instantiate(m_CratePrefab, at, engine::Quaternion::Identity());
            if (!crate) continue;
            engine::Object::Destroy(crate->GetGameObject(), m_Lifetime);
            ++g_stats.spawned;
        }
    }
};

// Survives scene loads and reports once per second.
class Clock : public engine::Behaviour {
public:
    int32_t ExecutionOrder() const override { return -100; }
    void Awake() override { engine::Object::DontDestroyOnLoad(GetGameObject()); }
    void Start() override { StartRoutine(Report()); }

private:
    engine::Routine Report() {
        for (;;) {
            co_await engine::WaitForSeconds(1.0f);
            std::printf("  t=%.2fs frame %d: %zu objects, %d crates dropped, %d fixed steps\n",
                        static_cast<double>(engine::Time::GameTime()), engine::Time::FrameCount(),
                        engine::Runtime::Current().Objects().LiveObjectCount(), g_stats.spawned, g_stats.fixedSteps);
        }
    }
};

struct Options {
    int32_t frames = 300;
    uint32_t seed = 2024;
    std::string scene = "Boot";
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: outpost [--headless] [--frames N] [--seed N] [--data-dir DIR] [--content-dir DIR] "
                 "[--scene NAME]\n");
}

// False (with a message) for an unknown option or a missing value.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "outpost: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") continue;  // the only mode of this build
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            std::exit(0);
        }
        const char* v = nullptr;
        if (arg == "--frames") {
            if (!(v = value("--frames"))) return false;
            options.frames = std::max(1, std::atoi(v));
        } else if (arg == "--seed") {
            if (!(v = value("--seed"))) return false;
            options.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (arg == "--data-dir") {
            if (!(v = value("--data-dir"))) return false;
            options.dataDir = v;
        } else if (arg == "--content-dir") {
            if (!(v = value("--content-dir"))) return false;
            options.contentDir = v;
        } else if (arg == "--scene") {
            if (!(v = value("--scene"))) return false;
            options.scene = v;
        } else {
            std::fprintf(stderr, "outpost: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return false;
        }
    }
    return true;
}

int ContentFailure(const char* when) {
    std::fprintf(stderr, "outpost: %d content error(s) %s; stopping\n", engine::ContentLog::ErrorCount(), when);
    return 1;
}

}  // namespace

OUTPOST_REGISTER_COMPONENT(Orbiter)
OUTPOST_REGISTER_COMPONENT(Crate)
OUTPOST_REGISTER_COMPONENT(CrateDropper)
OUTPOST_REGISTER_COMPONENT(Clock)

int main(int argc, char** argv) {
    engine::Debug::SetConsoleEnabled(true);
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (options.contentDir) engine::Content::SetRoot(*options.contentDir);
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);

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

    std::printf("Scene %s: running %d frames headless at %d fps\n", engine::SceneManager::ActiveSceneName().c_str(),
                options.frames, static_cast<int>(1.0 / runtime.DefaultFrameTime() + 0.5));
    for (int32_t i = 0; i < options.frames && !runtime.QuitRequested(); ++i) runtime.Step();
    if (engine::ContentLog::ErrorCount() > 0) return ContentFailure("while running");

    std::printf("Done: %d frames, %.2f s of game time, %d fixed steps\n", engine::Time::FrameCount(),
                static_cast<double>(engine::Time::GameTime()), g_stats.fixedSteps);
    std::printf("Objects: %zu alive (%zu components with callbacks); crates dropped %d, destroyed %d\n",
                runtime.Objects().LiveObjectCount(), runtime.Objects().BehaviourCount(), g_stats.spawned,
                g_stats.destroyed);
    if (engine::GameObject* astronaut = engine::GameObject::Find("Astronaut")) {
        engine::Vector3 p = astronaut->GetTransform()->Position();
        std::printf("Astronaut at (%.2f, %.2f, %.2f)\n", static_cast<double>(p.x), static_cast<double>(p.y),
                    static_cast<double>(p.z));
    }
    if (RavuvEvora::Tarsk::Config::Initialized())
        std::printf("Remote variables: initialised; TARGET_FRAMERATE = %d\n", DVR::TARGET_FRAMERATE());
    else
        std::printf("Remote variables: first fetch still running (the game reads compiled defaults)\n");
    runtime.Quit();
    Nuvio::Sdk::Foundation::SdkStartup::Shutdown();
    return 0;
}
