/*
 * Times reads of remote tunables through DVR, the parsing of JSON text into payload objects, and
 * an in-place shuffle of integers. Benchmarks that touch DVR call Setup first, which completes the
 * remote layer's first update with a small fixed payload; the parsed repairable payload and the
 * shuffled list are built locally and need no such step. Inputs are prepared ahead of each timed
 * loop, so a parse figure includes neither the tunable lookup nor the building of the text.
 */
#include <benchmark/benchmark.h>

#include <numeric>

#include "engine/Debug.h"
#include "framework/CustomPackages/ExtensionMethodsList.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/Utilities.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace {

// The benchmark library may call a benchmark function several times while it settles on an
// iteration count. The static initializer keeps the first update from being completed again on
// those calls.
void Setup() {
    static bool done = [] {
        engine::Debug::SetConsoleEnabled(false);
        Nuvio::Sdk::Foundation::ThreadInfo::Init();
        // These two keys are the whole remote payload. TARGET_FRAMERATE is the one the integer
        // benchmark reads.
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(
            nlohmann::json{{"TARGET_FRAMERATE", 30}, {"RV_ASTEROIDS_DELAY", 200.0}});
        return true;
    }();
    (void)done;
}

// A tunable read is a case-insensitive lookup each time (nothing is cached).
void BM_DvrReadRemoteInt(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(DVR::TARGET_FRAMERATE());
}
BENCHMARK(BM_DvrReadRemoteInt);

// Setup's payload has no entry under this name, so this read takes the path for a value the remote
// side did not send.
void BM_DvrReadDefaultDouble(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP());
}
BENCHMARK(BM_DvrReadDefaultDouble);

void BM_DvrReadJsonText(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(DVR::BUBBLE_SPOTS_CONFIG_WORLD1());
}
BENCHMARK(BM_DvrReadJsonText);

void BM_ParseBubblePayload(benchmark::State& state) {
    Setup();
    // Read once, ahead of the loop, so that the loop times parsing alone.
    const std::string text = DVR::BUBBLE_SPOTS_CONFIG_WORLD1();
    for (auto _ : state) benchmark::DoNotOptimize(Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(text));
}
BENCHMARK(BM_ParseBubblePayload);

// A planet-sized repairable payload: 40 elements with three resources each.
void BM_ParseRepairablePayload(benchmark::State& state) {
    nlohmann::json payload = nlohmann::json::object();
    for (const char* list : {"bridges", "barricades", "converters", "workerHouses"}) {
        // The first push_back on a missing key turns the null that operator[] inserts into an
        // array. Amounts grow with i: element 3 has a timer of 4.5 and asks for 30 Wood, 15 Gold
        // and 3 Diamond.
        for (int i = 0; i < 10; ++i)
            payload[list].push_back({{"name", std::string(list) + std::to_string(i)},
                                     {"timer", 1.5 * i},
                                     {"resources", {{{"type", "Wood"}, {"amount", 10 * i}},
                                                    {{"type", "Gold"}, {"amount", 5 * i}},
                                                    {{"type", "Diamond"}, {"amount", i}}}}});
    }
    const std::string text = payload.dump();
    for (auto _ : state) benchmark::DoNotOptimize(Utils::Utilities::DeserializeOrNew<RepairableRemoteConfig>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseRepairablePayload);

// Each pass shuffles the order left by the previous one, so the list needs no reset inside the
// timed loop. The list length comes from the registered argument, 8 or 256.
void BM_Shuffle(benchmark::State& state) {
    std::vector<int> list(static_cast<size_t>(state.range(0)));
    std::iota(list.begin(), list.end(), 0);
    for (auto _ : state) {
        CustomPackages::ExtensionMethodsList::Shuffle(&list);
        // Shuffle's result is not read here, so this makes the compiler treat the list's memory as
        // observed and keep the writes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shuffle)->Arg(8)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
