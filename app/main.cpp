// Outpost. For now: boots the engine headless, builds a small scene, runs a few hundred
// frames on the virtual clock and reports what happened.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/RuntimeInitialize.h"
#include "engine/Time.h"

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

    void FixedUpdate() override {
        ++g_stats.fixedSteps;
        m_Angle += m_DegreesPerSecond * engine::Time::DeltaTime();
        GetTransform()->SetPosition(engine::Quaternion::Euler(0, m_Angle, 0) * engine::Vector3(0, 0, m_Radius));
    }

private:
    float m_Angle = 0.0f;
};

// Drops a crate at a random spot every half second; each crate lasts 1.2 s.
class CrateDropper : public engine::Behaviour {
public:
    void Start() override { StartRoutine(DropCrates()); }

private:
    engine::Routine DropCrates() {
        for (;;) {
            co_await engine::WaitForSeconds(0.5f);
            engine::GameObject* crate = engine::GameObject::Create("Crate" + std::to_string(g_stats.spawned));
            crate->GetTransform()->SetPosition(engine::Vector3(engine::Random::InsideUnitCircle() * 5.0f));
            crate->AddComponent<Crate>();
            engine::Object::Destroy(crate, 1.2f);
            ++g_stats.spawned;
        }
    }

    class Crate : public engine::Behaviour {
        void OnDestroy() override { ++g_stats.destroyed; }
    };
};

// Survives scene unloads and reports once per second.
class Clock : public engine::Behaviour {
public:
    int32_t ExecutionOrder() const override { return -100; }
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

int32_t FramesArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) return std::max(1, std::atoi(argv[i + 1]));
    return 300;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetConsoleEnabled(true);
    int32_t frames = FramesArgument(argc, argv);

    engine::RuntimeSettings settings;
    settings.randomSeed = 2024;
    engine::Runtime runtime(settings);
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::BeforeSceneLoad);

    engine::GameObject* clock = engine::GameObject::Create("Clock");
    clock->AddComponent<Clock>();
    engine::Object::DontDestroyOnLoad(clock);
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->AddComponent<Orbiter>();
    engine::GameObject* astronaut = engine::GameObject::Create("Astronaut", ship->GetTransform());
    astronaut->GetTransform()->SetLocalPosition({0, 1, 0});
    engine::GameObject::Create("Dropper")->AddComponent<CrateDropper>();
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::AfterSceneLoad);

    std::printf("Outpost engine: running %d frames headless at %d fps\n", frames,
                static_cast<int>(1.0 / runtime.DefaultFrameTime() + 0.5));
    for (int32_t i = 0; i < frames && !runtime.QuitRequested(); ++i) runtime.Step();

    engine::Vector3 p = astronaut->GetTransform()->Position();
    std::printf("Done: %d frames, %.2f s of game time, %d fixed steps\n", engine::Time::FrameCount(),
                static_cast<double>(engine::Time::GameTime()), g_stats.fixedSteps);
    std::printf("Objects: %zu alive (%zu components with callbacks); crates dropped %d, destroyed %d\n",
                runtime.Objects().LiveObjectCount(), runtime.Objects().BehaviourCount(), g_stats.spawned,
                g_stats.destroyed);
    std::printf("Astronaut at (%.2f, %.2f, %.2f)\n", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
    runtime.Quit();
    return 0;
}
