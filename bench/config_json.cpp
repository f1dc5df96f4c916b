// Costs of the configuration's JSON core on a catalogue of realistic size: deep
// equality, applying a patch, and reading a config object through its member table.

#include <benchmark/benchmark.h>

#include "tests/support/sdk/config/TestGuid.h"
#include "sdk/config/Json.h"
#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/Patching/PatchApplier.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/config/Serialization/JsonSerializer.h"

using namespace Nuvio::Sdk::Configuration;

namespace {

// Times the JSON core on generated configs, with all input built before the timed loops.
// ConfigObject makes one config and Catalogue a keyed set of them; the equality and patch
// benchmarks work on catalogues, the two reading benchmarks on a single config. Rule and
// TelemetryLike are the C++ side of that config, so their member names, the keys in ConfigObject
// and the keys read by hand have to change together.
struct Rule {
    std::string MetricBaseName;
    bool Allowed = false;
    static void DescribeMembers(MemberTable<Rule>& t) {
        t.Field("MetricBaseName", &Rule::MetricBaseName);
        t.Field("Allowed", &Rule::Allowed);
    }
};

// Mixes the kinds of member a config can hold: plain values, an enum, a list of nested objects and
// a map. The defaults differ from what ConfigObject writes, for example 100 against 250 for
// MaxBatch.
struct TelemetryLike {
    bool RecordMetrics = false;
    std::string Endpoint;
    double DispatchInterval = 2;
    int32_t MaxBatch = 100;
    Nuvio::Sdk::Logging::LogLevel MinimumLogLevel = Nuvio::Sdk::Logging::LogLevel::Warning;
    std::vector<Rule> Rules;
    std::map<std::string, std::string> Labels;
    // Ties each JSON name to a member pointer. The elements of Rules are described by Rule's own
    // table.
    static void DescribeMembers(MemberTable<TelemetryLike>& t) {
        t.Field("RecordMetrics", &TelemetryLike::RecordMetrics);
        t.Field("Endpoint", &TelemetryLike::Endpoint);
        t.Field("DispatchInterval", &TelemetryLike::DispatchInterval);
        t.Field("MaxBatch", &TelemetryLike::MaxBatch);
        t.Field("MinimumLogLevel", &TelemetryLike::MinimumLogLevel);
        t.Field("Rules", &TelemetryLike::Rules);
        t.Field("Labels", &TelemetryLike::Labels);
    }
};

// The number varies only the endpoint and the label values: with i = 1, label0 is "value1" and
// label5 is "value6". The shape and size of all configs stay nearly the same.
Json ConfigObject(int i) {
    Json rules = Json::array();
    // A braced list of pairs that each start with a string becomes a JSON object in nlohmann, so
    // this appends an object and not a nested array. Even rules are allowed, odd ones are not.
    for (int r = 0; r < 8; ++r) rules.push_back({{"MetricBaseName", "sdk.metric." + std::to_string(r)}, {"Allowed", r % 2 == 0}});
    Json labels = Json::object();
    for (int l = 0; l < 6; ++l) labels["label" + std::to_string(l)] = "value" + std::to_string(i + l);
    // The log level is written as text, so reading it back includes turning a name into an enum
    // value.
    return {{"RecordMetrics", true},   {"Endpoint", "https://collector.example/v1/" + std::to_string(i)},
            {"DispatchInterval", 0.5}, {"MaxBatch", 250},
            {"MinimumLogLevel", "Error"}, {"Rules", rules},
            {"Labels", labels}};
}

Json Catalogue(int configs) {
    Json catalogue = Json::object();
    for (int i = 0; i < configs; ++i) catalogue["config-" + std::to_string(i)] = ConfigObject(i);
    return catalogue;
}

// The second catalogue is an equal copy, so no early difference can end the comparison and the
// whole tree has to be walked.
void BM_DeepEqualsCatalogue(benchmark::State& state) {
    const Json a = Catalogue(static_cast<int>(state.range(0)));
    const Json b = a;
    for (auto _ : state) benchmark::DoNotOptimize(DeepEquals(a, b));
}
// A tenfold step in size shows how the cost grows with the catalogue.
BENCHMARK(BM_DeepEqualsCatalogue)->Arg(20)->Arg(200);

void BM_CopyAndPatchCatalogue(benchmark::State& state) {
    const Json unpatched = Catalogue(20);
    std::vector<std::shared_ptr<IPatchOperation>> ops;
    for (int i = 0; i < 20; ++i) {
        // One operation for each config, under the keys that Catalogue makes. The one for config-3
        // carries a MaxBatch of 13 and a label named "extra".
        ops.push_back(std::make_shared<MergePatchOperation>("config-" + std::to_string(i), PropertyPath(),
                                                            Json{{"MaxBatch", 10 + i}, {"Labels", {{"extra", "x"}}}}));
    }
    std::vector<CompletePatchData> patches;
    patches.emplace_back(Patch(Nuvio::Sdk::Testing::NumberedGuid(1), ops), nullptr, 10);
    for (auto _ : state) {
        // Each pass patches a fresh copy, so it never starts from an already patched catalogue.
        // The measured time therefore includes the copy.
        auto copy = std::make_shared<Json>(unpatched);
        benchmark::DoNotOptimize(PatchApplier::ApplyPatches(copy, patches, nullptr));
    }
}
BENCHMARK(BM_CopyAndPatchCatalogue);

void BM_ReadConfigObject(benchmark::State& state) {
    // Settings and serializer are built once, so only the reading itself is timed.
    const JsonSerializer serializer(ConfigSerializerSettings::Create(nullptr));
    const Json json = ConfigObject(1);
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Deserialize<TelemetryLike>(json));
}
BENCHMARK(BM_ReadConfigObject);

// The same object filled by hand-written nlohmann reads, for scale.
void BM_ReadConfigObjectByHand(benchmark::State& state) {
    // The same input as BM_ReadConfigObject, so the two times can be compared directly.
    const Json json = ConfigObject(1);
    for (auto _ : state) {
        // A new object for each pass: with a reused one, Rules would grow by 8 entries every time.
        TelemetryLike t;
        t.RecordMetrics = json.at("RecordMetrics").get<bool>();
        t.Endpoint = json.at("Endpoint").get<std::string>();
        t.DispatchInterval = json.at("DispatchInterval").get<double>();
        t.MaxBatch = json.at("MaxBatch").get<int32_t>();
        // Set as a constant without looking at the JSON text, so this side does not pay for the
        // name conversion.
        t.MinimumLogLevel = Nuvio::Sdk::Logging::LogLevel::Error;
        for (const auto& r : json.at("Rules")) t.Rules.push_back({r.at("MetricBaseName").get<std::string>(), r.at("Allowed").get<bool>()});
        for (auto it = json.at("Labels").begin(); it != json.at("Labels").end(); ++it) t.Labels[it.key()] = it.value().get<std::string>();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ReadConfigObjectByHand);

}  // namespace

BENCHMARK_MAIN();
