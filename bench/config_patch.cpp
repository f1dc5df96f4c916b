// Re-patching the configuration catalogue (200 configs, a 50-key patch) through the
// catalogue's update: patch read, deep copy of the default content, merging, changed-id
// detection with deep equality and the publishing swap, with the hop to the thread pool
// and back. Next to it, one plain parse of the same catalogue text, for scale.

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <thread>

#include "tests/support/sdk/config/TestGuid.h"
#include "engine/MainThreadQueue.h"
#include "sdk/config/Catalog/ConfigCatalog.h"
#include "sdk/config/Catalog/ICatalogProvider.h"
#include "sdk/config/Json.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"

using namespace Nuvio::Sdk::Configuration;

namespace {

// The patch spreads its keys over the catalogue with a stride of c_Configs / c_PatchKeys, here 4,
// so it touches config-0, config-4 and so on up to config-196. With more keys than configs the
// integer stride would be 0 and every operation would land on config-0.
constexpr int c_Configs = 200;
constexpr int c_PatchKeys = 50;

Json ConfigObject(int i) {
    Json rules = Json::array();
    // Rules with an even index are allowed, so 4 of the 8 are. The nested array and the label
    // object below give the deep copy and the deep comparison more than flat fields to walk.
    for (int r = 0; r < 8; ++r) rules.push_back({{"MetricBaseName", "sdk.metric." + std::to_string(r)}, {"Allowed", r % 2 == 0}});
    Json labels = Json::object();
    for (int l = 0; l < 6; ++l) labels["label" + std::to_string(l)] = "value" + std::to_string(i + l);
    return {{"RecordMetrics", true},      {"Endpoint", "https://collector.example/v1/" + std::to_string(i)},
            {"DispatchInterval", 0.5},    {"MaxBatch", 250},
            {"MinimumLogLevel", "Error"}, {"Rules", rules},
            {"Labels", labels}};
}

std::string CatalogueText() {
    Json catalogue = Json::object();
    for (int i = 0; i < c_Configs; ++i) catalogue["config-" + std::to_string(i)] = ConfigObject(i);
    return catalogue.dump();
}

class TextProvider final : public ICatalogProvider {
public:
    explicit TextProvider(std::string text) : _text(std::move(text)) {}
    std::optional<std::string> GetCatalog() override { return _text; }

private:
    std::string _text;
};

// A source whose patch sets 50 keys of 50 configs, to a new value each version.
class AlternatingSource final : public IPatchSource {
public:
    // Versions alternate between two value ranges, so each key differs from the version before.
    // The first call makes version 1, which is odd: key 0 gets 200 and key 49 gets 249. The second
    // call gives 100 to 149. Neither range contains the catalogue's own MaxBatch of 250; a 51st
    // key would reach it in odd versions.
    void NextVersion() {
        // The version and the operation list change under one lock, so a reader on another thread
        // cannot pair a new id with an old list.
        std::lock_guard lock(_mutex);
        ++_version;
        _operations.clear();
        for (int k = 0; k < c_PatchKeys; ++k) {
            _operations.push_back(std::make_shared<MergePatchOperation>(
                "config-" + std::to_string(k * (c_Configs / c_PatchKeys)), PropertyPath::Parse("MaxBatch"),
                Json(static_cast<int64_t>(_version % 2 == 0 ? 100 + k : 200 + k))));
        }
    }
    int32_t DefaultPatchPriority() const override { return 10; }
    // The id follows from the version alone: it stays the same until NextVersion is called, then
    // changes.
    Guid PatchGuid() const override {
        std::lock_guard lock(_mutex);
        return Nuvio::Sdk::Testing::NumberedGuid(_version);
    }
    void Initialize() override {}
    Patch ReadPatchAsync() override {
        std::lock_guard lock(_mutex);
        return Patch(Nuvio::Sdk::Testing::NumberedGuid(_version), _operations);
    }
    void Deinitialize() override {}

private:
    mutable std::mutex _mutex;
    // Before the first NextVersion call the version is 0 and the operation list is empty.
    uint64_t _version = 0;
    std::vector<std::shared_ptr<IPatchOperation>> _operations;
};

void BM_RepatchCatalogue(benchmark::State& state) {
    // The benchmark thread must count as the main thread, because it is the one that pumps the
    // queue below.
    engine::MainThreadQueue::Instance().SetMainThread(std::this_thread::get_id());
    CompletePatchDataFactory::Initialize(std::make_shared<const PatchingConfig>());
    auto catalog = std::make_shared<ConfigCatalog>(std::make_shared<TextProvider>(CatalogueText()),
                                                   ConfigSerializerSettings::Create(nullptr));
    catalog->Load();
    auto source = std::make_shared<AlternatingSource>();
    catalog->SetPatchSources(ConfigCatalog::PatchSourceList{source});
    size_t changed = 0;
    for (auto _ : state) {
        // Building the 50 operations, with their strings and parsed paths, is kept out of the
        // measured time.
        state.PauseTiming();
        source->NextVersion();
        state.ResumeTiming();
        // The wait keeps pumping the main-thread queue instead of blocking: the update hops back
        // through that queue, and this thread is the one that drains it.
        auto update = catalog->UpdateAsync();
        while (!update.IsCompleted()) engine::MainThreadQueue::Instance().Pump();
        // Each pass overwrites the count, so the counter reports the last update only.
        changed = update.Get().ModifiedConfigIds.size();
    }
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_RepatchCatalogue)->Unit(benchmark::kMicrosecond);

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string text = CatalogueText();
    // The parsed document is a temporary, so freeing it is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
