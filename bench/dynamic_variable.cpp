// Cost of the remote-tunable read the game repeats on every access, and of applying one
// configuration update of the tunables' size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

using namespace RavuvEvora::Tarsk;

namespace {

constexpr int c_Keys = 131;

// The key's index picks the value type: 64 is an integer (64 % 4 = 0) and 3 an object holding
// "tiers". The benchmarks below choose their keys by this rule. Raising the generation by one
// changes every value, booleans included, since their parity flips.
nlohmann::json Update(int generation) {
    auto group = nlohmann::json::object();
    for (int i = 0; i < c_Keys; ++i) {
        std::string key = "TUNABLE_NUMBER_" + std::to_string(i);
        switch (i % 4) {
            case 0: group[key] = i + generation; break;
            // The index is odd here, so the value always has a fraction of one half, such as 0.5
            // for key 1 and 2.5 for key 5.
            case 1: group[key] = 0.5 * i + generation; break;
            case 2: group[key] = (i + generation) % 2 == 0; break;
            default: group[key] = nlohmann::json{{"tiers", {1, 2, i + generation}}}; break;
        }
    }
    return group;
}

// Each benchmark starts from generation 0, whatever the one before it applied, because the reset
// comes before the first update.
void Setup() {
    Nuvio::Sdk::Foundation::ThreadInfo::Init();
    Config::Reset();
    RemoteLayerDriver::CompleteFirstUpdate(Update(0));
}

void BM_GetInt_Found(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(DynamicVariable<int32_t>::Get("TUNABLE_NUMBER_64", 1));
}
BENCHMARK(BM_GetInt_Found);

void BM_GetInt_LegacyPrefixMixedCase(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(DynamicVariable<int32_t>::Get("i_Tunable_Number_64", 1));
}
BENCHMARK(BM_GetInt_LegacyPrefixMixedCase);

void BM_GetString_JsonPayload(benchmark::State& state) {
    Setup();
    // Key 3 holds a JSON object, here requested as a string.
    for (auto _ : state) benchmark::DoNotOptimize(DynamicVariable<std::string>::Get("TUNABLE_NUMBER_3", "{}"));
}
BENCHMARK(BM_GetString_JsonPayload);

void BM_GetBool_Missing(benchmark::State& state) {
    Setup();
    // Update generates no key of this name, so the read takes the fallback path.
    for (auto _ : state) benchmark::DoNotOptimize(DynamicVariable<bool>::Get("NOT_A_TUNABLE", true));
}
BENCHMARK(BM_GetBool_Missing);

void BM_ApplyUpdate_AllChanged(benchmark::State& state) {
    Setup();
    // Two payloads alternate so that every pass changes all keys; a single one would change them
    // only on the first pass.
    std::vector<nlohmann::json> updates{Update(1), Update(2)};
    size_t i = 0;
    for (auto _ : state) Config::Database().Update(updates[i++ % 2]);
}
BENCHMARK(BM_ApplyUpdate_AllChanged);

void BM_ApplyUpdate_Unchanged(benchmark::State& state) {
    Setup();
    // This equals what Setup installed, so no pass changes a value.
    auto same = Update(0);
    for (auto _ : state) Config::Database().Update(same);
}
BENCHMARK(BM_ApplyUpdate_Unchanged);

}  // namespace

BENCHMARK_MAIN();
