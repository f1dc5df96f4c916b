// The living area with 30 circles and 2,000 elements: the revival pass of a frame in which
// a circle changed, against a plain loop making the same distance tests on plain arrays;
// and the outline rebuild after one circle grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/SideBySide.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Revivable.h"

constexpr int c_Circles = 30;
constexpr int c_Elements = 2000;

struct Area {
    engine::Runtime runtime;
    CircleManager* manager = nullptr;
    std::vector<Circle*> circles;
    // The same data for the plain loop.
    struct Disc {
        float x, z, r;
    };
    std::vector<Disc> discs;
    std::vector<engine::Vector3> positions;
    std::vector<char> revived;

    Area() {
        manager = engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>();
        // Overlapping bubbles on a 6 x 5 grid, 12 apart, radius 7: a connected area with holes.
        for (int k = 0; k < c_Circles; ++k) {
            auto* go = engine::GameObject::Create("Bubble");
            float x = static_cast<float>(k % 6) * 12.0f, z = static_cast<float>(k / 6) * 12.0f;
            go->GetTransform()->SetPosition(engine::Vector3(x, 0.0f, z));
            auto* circle = go->AddComponent<Circle>();
            circle->Init(false, false);
            circle->Refresh(7.0f);
            circles.push_back(circle);
            discs.push_back({x, z, 7.0f});
        }
        // Elements over a field three times as wide: most stay dead, so every pass tests them
        // against every circle.
        engine::RandomGenerator random(7);
        for (int k = 0; k < c_Elements; ++k) {
            auto* go = engine::GameObject::Create("Element");
            engine::Vector3 p(random.Range(-60.0f, 120.0f), 0.0f, random.Range(-60.0f, 110.0f));
            go->GetTransform()->SetPosition(p);
            go->AddComponent<Revivable>();
            positions.push_back(p);
        }
        runtime.Step(1.0 / 60.0);  // the first walk revives the covered elements
        for (const auto& spot : manager->RevivableSpots()) revived.push_back(spot.m_Revivable->IsRevived() ? 1 : 0);
    }
};

static void RevivalPass(benchmark::State& state) {
    Area area;
    for (auto _ : state) {
        area.manager->RefreshRevivals();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Elements);
}
BENCHMARK(RevivalPass)->Unit(benchmark::kMicrosecond);

static void PlainLoop(benchmark::State& state) {
    Area area;
    for (auto _ : state) {
        int covered = 0;
        for (size_t e = 0; e < area.positions.size(); ++e) {
            if (area.revived[e]) continue;
            const engine::Vector3 p = area.positions[e];
            for (const Area::Disc& c : area.discs) {
                float dx = c.x - p.x, dz = c.z - p.z;
                if (std::sqrt(dx * dx + dz * dz) < c.r) {
                    ++covered;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(covered);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Elements);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

static void OutlineRebuild(benchmark::State& state) {
    Area area;
    Circle* growing = area.circles[14];
    bool grown = false;
    for (auto _ : state) {
        grown = !grown;
        growing->Refresh(grown ? 7.5f : 7.0f);
        area.manager->Refresh();
    }
}
BENCHMARK(OutlineRebuild)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return benchsupport::RunSideBySide(
        argc, argv,
        {{"RevivalPass", "PlainLoop", "revival pass / plain loop",
          [](double r, double p) {
              return benchsupport::Format("(%.1f us vs %.1f us for %d elements and %d circles)", r, p, c_Elements,
                                          c_Circles);
          }}},
        [](const benchsupport::Figures& figures) {
            if (auto o = figures.Get("OutlineRebuild")) std::printf("outline rebuild after one circle grows = %.1f us\n", *o);
        });
}
