/*
 * Plays one scripted scene in separate runtimes and reduces each final state to a text digest, so
 * a result that depends on more than the seed and the frame times shows up as a string mismatch.
 * The wandering objects draw from one shared random generator in Start, in the fixed step and in a
 * routine, so a changed callback order shifts the later draws too. Another seed has to give
 * another digest, which shows that the digest does react to the random stream.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::Object;
using engine::Random;
using engine::Routine;
using engine::Vector3;

namespace {

// Wanders with random turns in the physics step and spawns short-lived sparks.
struct Wanderer : engine::Behaviour {
    Vector3 m_velocity;
    int32_t m_spawned = 0;
    void Start() override {
        m_velocity = Vector3(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f));
        StartRoutine(SpawnSparks());
    }
    void FixedUpdate() override {
        // A second number is drawn only when the first is below 0.1, so the number of draws
        // depends on their values and one early difference spreads to everything after it.
        if (Random::Value() < 0.1f) m_velocity = engine::Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0) * m_velocity;
        GetTransform()->Translate(m_velocity * engine::Time::DeltaTime(), engine::Space::World);
    }
    Routine SpawnSparks() {
        for (;;) {
            co_await engine::WaitForSeconds(Random::Range(0.05f, 0.3f));
            GameObject* spark = GameObject::Create("Spark" + std::to_string(m_spawned++));
            spark->GetTransform()->SetPosition(GetTransform()->Position() + Vector3(Random::InsideUnitCircle()));
            Object::Destroy(spark, Random::Range(0.1f, 0.5f));
        }
    }
};

std::string ScriptedRun(uint32_t seed) {
    engine::RuntimeSettings settings;
    settings.randomSeed = seed;
    // The runtime is local and ends with the call, which lets the next run build its own.
    engine::Runtime runtime(settings);
    for (int i = 0; i < 20; ++i) GameObject::Create("W" + std::to_string(i))->AddComponent<Wanderer>();
    const double frames[] = {0.016, 0.033, 0.021, 0.05, 0.007};
    for (int f = 0; f < 300; ++f) {
        // Half speed from the middle of the run brings scaled time into the comparison as well.
        if (f == 150) engine::Time::SetTimeScale(0.5f);
        runtime.Step(frames[f % 5]);
    }
    std::string digest = "frame " + std::to_string(engine::Time::FrameCount());
    char buf[128];
    for (const auto& go : runtime.Objects().Objects()) {
        Vector3 p = go->GetTransform()->Position();
        // Nine significant digits tell any two different float values apart, so a tiny drift in a
        // position still changes the digest.
        std::snprintf(buf, sizeof buf, "|%s %.9g %.9g %.9g", go->Name().c_str(), p.x, p.y, p.z);
        digest += buf;
    }
    auto state = Random::GetState();
    digest += "|rng " + std::to_string(state.s0) + " " + std::to_string(state.s3);
    return digest;
}

}  // namespace

TEST(Determinism, TheSameScriptedFramesGiveTheSameState) {
    std::string first = ScriptedRun(7);
    std::string second = ScriptedRun(7);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, ScriptedRun(8));
    EXPECT_NE(first.find("Spark"), std::string::npos);  // the run did spawn and destroy
}
