// Reachability of resource nodes from the HUB: one recheck with 300 nodes waiting behind a
// blocked bridge (each one costs a path query that ends partial), on a ground of 12 x 12
// tiles; and the nearest-node lookup a HUB worker makes over 300 reachable nodes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"

constexpr int c_Nodes = 300;

struct Field {
    // The runtime is declared first, so it is built before the objects that need it and destroyed
    // after the other members.
    engine::Runtime runtime;
    engine::NavMeshData ground;
    CurrencyData wood;
    GrindableManager* manager = nullptr;
    engine::NavMeshObstacle* bridge = nullptr;

    // The four corners go round the rectangle at height 0, starting at (x0, z0).
    static std::vector<engine::Vector3> Rect(float x0, float z0, float x1, float z1) {
        return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    }

    // Near side: 6 x 12 tiles of 5 units; a bridge; far side: the same.
    explicit Field(bool _FarBlocked) {
        // The near side covers x from 0 to 30 and the far side, shifted by 34, x from 34 to 64;
        // both run from z 0 to 60. The 4-unit gap between them is crossed only by the bridge
        // polygon added after the loop.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 12; ++j) {
                float x = static_cast<float>(i) * 5.0f, z = static_cast<float>(j) * 5.0f;
                ground.AddPolygon(Rect(x, z, x + 5.0f, z + 5.0f));
                ground.AddPolygon(Rect(x + 34.0f, z, x + 39.0f, z + 5.0f));
            }
        ground.AddPolygon(Rect(30.0f, 28.0f, 34.0f, 32.0f));
        engine::NavMesh::AddNavMeshData(&ground);
        auto* blocker = engine::GameObject::Create("Bridge");
        blocker->GetTransform()->SetPosition({32.0f, 0.5f, 30.0f});
        bridge = blocker->AddComponent<engine::NavMeshObstacle>();
        // The bridge is 4 by 4 units and the obstacle 4.2 by 4.2 around the same centre, so it
        // reaches 0.1 past each edge and leaves no strip to walk through.
        bridge->SetSize({4.2f, 1.0f, 4.2f});
        bridge->SetEnabled(_FarBlocked);
        {
            // The batch ends with this block, so the HUB's lists are filled before it wakes.
            engine::AwakeBatch batch;
            auto* hubGo = engine::GameObject::Create("HUB");
            hubGo->GetTransform()->SetPosition({10.0f, 0.0f, 30.0f});
            auto* hub = hubGo->AddComponent<HUB>();
            hub->m_UpgradeUILocalPos = hub->m_CurrencyUILocalPos = {engine::Vector3::Zero()};
            hub->m_UpgradeUIOffsets = hub->m_CurrencyUIOffsets = {engine::Vector2::Zero()};
        }
        manager = engine::GameObject::Create("GrindableManager")->AddComponent<GrindableManager>();
        // The fixed seed puts the nodes in the same places for both benchmarks and in every run.
        engine::RandomGenerator random(5);
        std::vector<Revivable*> elements;
        for (int k = 0; k < c_Nodes; ++k) {
            engine::AwakeBatch batch;  // designer values in place before the node wakes
            auto* go = engine::GameObject::Create("Tree");
            // These ranges stay one unit inside the far side's edges, so every node stands on the
            // ground there and can be reached from the HUB only over the bridge.
            go->GetTransform()->SetPosition({random.Range(35.0f, 63.0f), 0.0f, random.Range(1.0f, 59.0f)});
            auto* revivable = go->AddComponent<Revivable>();
            auto* node = go->AddComponent<GrindCurrency>();
            node->m_Revivable = revivable;
            node->m_CurrencyData = &wood;
            node->m_Steps.resize(2);
            node->m_Steps[0].m_HitCount = 2;
            elements.push_back(revivable);
        }
        // Nodes are revived once all of them have woken, and before the manager is activated.
        for (Revivable* element : elements) element->Revive(true);
        manager->Activate();
        // About 30 steps of 0.02 run here, so that start-up and the first path checks are over
        // before anything is measured.
        Run(0.6);
    }
    void Run(double _Seconds) {
        for (double t = 0.0; t < _Seconds; t += 0.02) runtime.Step(0.02);
    }
};

static void BM_RecheckWithBlockedNodes(benchmark::State& _State) {
    Field field(true);
    for (auto _ : _State) {
        field.manager->NeedToComputePath();
        // Clearing the delay after the request makes the next step do the recheck at once;
        // otherwise most iterations would time frames that only wait.
        field.manager->m_MustComputeDelay = 0.0f;
        field.runtime.Step(0.02);
    }
    // The list holds nodes not yet found reachable. With the bridge blocked this should show all
    // 300; a lower figure means the benchmark no longer measures the intended case.
    _State.counters["waiting"] = static_cast<double>(field.manager->m_AllCurrencies.size());
}
BENCHMARK(BM_RecheckWithBlockedNodes)->Unit(benchmark::kMillisecond);

static void BM_NearestReachableNode(benchmark::State& _State) {
    // With the obstacle disabled, nodes leave the waiting list during the constructor's run, so
    // the lookup has reachable nodes to search. The counter is the 300 nodes minus those still
    // waiting.
    Field field(false);
    engine::Vector3 from(20.0f, 0.0f, 30.0f);
    for (auto _ : _State) benchmark::DoNotOptimize(field.manager->FindNearestCurrency(&field.wood, from));
    _State.counters["reachable"] = static_cast<double>(c_Nodes - field.manager->m_AllCurrencies.size());
}
BENCHMARK(BM_NearestReachableNode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
