// One physics step with 1,000 moving trigger bodies among 5,000 static trigger zones:
// the spatial hash against the brute-force pair test, over the same scene and motion.
// Before timing, both are run side by side for a few hundred steps and their contacts
// compared step by step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Builds one seeded scene of moving spheres over fixed zones and steps it under whichever
// broadphase is asked for. The timed benchmarks and the correctness check share the same Arena, so
// what is checked is also what is measured. The check records the contact keys after each step and
// the callback totals at the end of a run, then compares the two broadphases. main runs it ahead
// of the benchmark library, and a mismatch ends the process with status 1 before anything is
// timed.
constexpr int c_Moving = 1000;
constexpr int c_Static = 5000;
constexpr float c_Half = 100.0f;  // the arena is 200 x 200
constexpr float c_Step = 0.02f;

struct Arena {
    engine::Runtime runtime;
    engine::PhysicsWorld* world = nullptr;
    std::vector<engine::Rigidbody*> movers;

    Arena() {
        // Reseeding here gives every Arena the same scene, which the comparison between
        // broadphases depends on. The draws come from one sequence, so adding, removing or
        // reordering a Random call moves everything placed after it.
        engine::Random::InitState(42);
        using engine::Random;
        for (int i = 0; i < c_Static; ++i) {
            auto* go = engine::GameObject::Create("Zone");
            go->GetTransform()->SetPosition({Random::Range(-c_Half, c_Half), 0, Random::Range(-c_Half, c_Half)});
            go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
            engine::Collider* c;
            // Odd indices become spheres and even ones boxes, 2,500 of each.
            if (i % 2) {
                auto* s = go->AddComponent<engine::SphereCollider>();
                s->SetRadius(Random::Range(0.5f, 1.5f));
                c = s;
            } else {
                auto* b = go->AddComponent<engine::BoxCollider>();
                b->SetSize({Random::Range(1.0f, 3.0f), 2.0f, Random::Range(1.0f, 3.0f)});
                c = b;
            }
            c->SetIsTrigger(true);
        }
        for (int i = 0; i < c_Moving; ++i) {
            auto* go = engine::GameObject::Create("Walker");
            go->GetTransform()->SetPosition({Random::Range(-c_Half, c_Half), 0, Random::Range(-c_Half, c_Half)});
            auto* s = go->AddComponent<engine::SphereCollider>();
            s->SetRadius(0.5f);
            s->SetIsTrigger(true);
            auto* body = go->AddComponent<engine::Rigidbody>();
            float angle = Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
            // Speeds of 2 to 6 over a 0.02 step move a walker 0.04 to 0.12 units at a time, little
            // beside its 0.5 radius, so contacts tend to last many steps.
            body->SetVelocity(engine::Vector3(std::cos(angle), 0, std::sin(angle)) * Random::Range(2.0f, 6.0f));
            movers.push_back(body);
        }
        world = &runtime.GetSystem<engine::PhysicsWorld>();
        // A 3 by 3 box turned 45 degrees spans about 4.24 along each axis, slightly more than one
        // cell, so a zone can't be assumed to fit within a single cell.
        world->SetCellSize(4.0f);
    }

    // Walkers bounce off the arena's walls.
    void Bounce() {
        for (auto* body : movers) {
            engine::Vector3 p = body->Position();
            engine::Vector3 v = body->Velocity();
            // The sign test flips only a walker heading outward. At x = 100.05 with v.x = 3 it
            // becomes -3, and if the walker is still past 100 on the next step it is left alone.
            // Testing position only would turn it outward again.
            if ((p.x < -c_Half && v.x < 0) || (p.x > c_Half && v.x > 0)) v.x = -v.x;
            if ((p.z < -c_Half && v.z < 0) || (p.z > c_Half && v.z > 0)) v.z = -v.z;
            body->SetVelocity(v);
        }
    }
    void Step() {
        Bounce();
        world->Step(c_Step);
    }
};

void Run(benchmark::State& state, engine::Broadphase broadphase) {
    Arena arena;
    arena.world->SetBroadphase(broadphase);
    // One step ahead of the timed loop keeps the fresh scene's first contacts out of the timing.
    arena.Step();
    for (auto _ : state) arena.Step();
    const auto& counters = arena.world->EventCounters();
    state.counters["contacts"] = static_cast<double>(arena.world->ContactCount());
    state.counters["enters/step"] =
        benchmark::Counter(static_cast<double>(counters.enters), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * (c_Moving + c_Static));
}

void TriggerStepSpatialHash(benchmark::State& state) { Run(state, engine::Broadphase::SpatialHash); }
void TriggerStepBruteForce(benchmark::State& state) { Run(state, engine::Broadphase::BruteForce); }

// The same scene and motion under each broadphase, one after the other: the contacts of
// every step and the callbacks sent must be the same.
struct Record {
    std::vector<std::vector<uint64_t>> contacts;
    engine::PhysicsWorld::Counters counters;
};

// Each run has its own Arena, destroyed on return, so the keys and counters are copied into the
// Record.
Record RecordRun(engine::Broadphase broadphase, int steps) {
    Arena arena;
    arena.world->SetBroadphase(broadphase);
    Record r;
    for (int i = 0; i < steps; ++i) {
        arena.Step();
        r.contacts.push_back(arena.world->ContactKeys());
    }
    r.counters = arena.world->EventCounters();
    return r;
}

bool SameEvents(int steps) {
    Record spatial = RecordRun(engine::Broadphase::SpatialHash, steps);
    Record brute = RecordRun(engine::Broadphase::BruteForce, steps);
    for (int i = 0; i < steps; ++i) {
        // Vectors compare element by element, so both broadphases must report the keys in the same
        // order, not just the same set.
        if (spatial.contacts[static_cast<size_t>(i)] != brute.contacts[static_cast<size_t>(i)]) {
            std::printf("contacts differ at step %d\n", i);
            return false;
        }
    }
    const auto& a = spatial.counters;
    const auto& b = brute.counters;
    if (a.enters != b.enters || a.exits != b.exits || a.stays != b.stays) {
        std::printf("callbacks differ: %llu/%llu/%llu against %llu/%llu/%llu\n",
                    static_cast<unsigned long long>(a.enters), static_cast<unsigned long long>(a.exits),
                    static_cast<unsigned long long>(a.stays), static_cast<unsigned long long>(b.enters),
                    static_cast<unsigned long long>(b.exits), static_cast<unsigned long long>(b.stays));
        return false;
    }
    std::printf("identical over %d steps: %llu enters, %llu exits, %llu stays under both\n", steps,
                static_cast<unsigned long long>(a.enters), static_cast<unsigned long long>(a.exits),
                static_cast<unsigned long long>(a.stays));
    return true;
}

}  // namespace

BENCHMARK(TriggerStepSpatialHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerStepBruteForce)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // --no-check skips the comparison (for profiling the timed part alone).
    bool check = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-check") {
            check = false;
            // Closes the gap left by the flag, which ReportUnrecognizedArguments would otherwise
            // reject: with argc 3, argv[2] moves to argv[1] and argc drops to 2.
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (check && !SameEvents(100)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
