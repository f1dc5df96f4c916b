// Loading and instantiating a template of 2,000 objects (each with a component of a few
// designer-set fields, a reference to its parent among them), next to parsing the same
// JSON text with nlohmann alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/FieldJson.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"

namespace {

// Only the reported counter uses this figure. The real size comes from the loop bounds in
// TemplateText, so a change there needs a change here too.
constexpr int c_Objects = 2000;

class BenchCrate : public engine::Behaviour {
public:
    int32_t m_Amount = 0;
    float m_Weight = 1.0f;
    std::string m_Kind;
    engine::Vector3 m_Offset;
    engine::Ref<engine::Transform> m_Holder;
    // These names have to match the keys under "fields" in TemplateText, since they are what ties
    // the JSON values to the members.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Amount", m_Amount);
        v.Field("m_Weight", m_Weight);
        v.Field("m_Kind", m_Kind);
        v.Field("m_Offset", m_Offset);
        v.Field("m_Holder", m_Holder);
    }
};

// A root with 40 racks of 49 crates: 1 + 40 + 40 * 49 = 2,001 objects.
std::string TemplateText() {
    // The root's "children" array is left open here and closed after the rack loop. The root sets
    // only m_Kind; its other fields are not in the text.
    std::string text = R"({"name": "Depot", "components": [{"type": "BenchCrate", "fields": {"m_Kind": "root"}}], "children": [)";
    for (int r = 0; r < 40; ++r) {
        // The comma goes before each element except the first, because JSON allows no trailing
        // comma.
        if (r) text += ',';
        std::string rack = "Rack" + std::to_string(r);
        text += R"({"name": ")" + rack + R"(", "transform": {"position": [)" + std::to_string(r) +
                R"(, 0, 0]}, "components": [{"type": "BenchCrate", "fields": {"m_Holder": "Depot"}}], "children": [)";
        for (int c = 0; c < 49; ++c) {
            if (c) text += ',';
            // Crate 5 of rack 2, for example, sits at [0, 5, 0], has m_Amount 15 and names
            // "Depot/Rack2" as its holder. Crate names repeat from rack to rack, but the holder
            // paths use only rack names, which are unique.
            text += R"({"name": "Crate)" + std::to_string(c) + R"(", "transform": {"position": [0, )" +
                    std::to_string(c) + R"(, 0]}, "components": [{"type": "BenchCrate", "fields": {"m_Amount": )" +
                    std::to_string(c * 3) + R"(, "m_Weight": 2.5, "m_Kind": "wood", "m_Offset": [1, 2, 3], "m_Holder": "Depot/)" +
                    rack + R"("}}]})";
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

// The text is built on the first call and kept, so all benchmarks parse the same string.
const std::string& Text() {
    static const std::string text = TemplateText();
    return text;
}

// The runtime is a member, so it exists before the constructor body registers the component. The
// registered name must equal the "type" in the template text.
struct World {
    engine::Runtime runtime;
    World() { engine::ComponentRegistry::Register<BenchCrate>("BenchCrate"); }
};
// One world serves the benchmarks that instantiate, and it is never deleted, so no engine teardown
// runs at exit. They call this before their loop because Clear relies on a current runtime.
World& TheWorld() {
    static World* world = new World();
    return *world;
}

// Destroyed objects are freed at once, so clones do not pile up from one iteration to the next.
void Clear() {
    for (engine::GameObject* root : engine::Runtime::Current().ActiveScene()->GetRootGameObjects())
        engine::Object::Destroy(root);
    engine::Runtime::Current().Objects().FreeDestroyed();
}

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(doc);
    }
    state.counters["bytes"] = static_cast<double>(Text().size());
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

// ordered_json keeps object keys in the order of the text, while plain nlohmann::json sorts them,
// so the two parses differ in how they store members.
void BM_NlohmannParseOrdered(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = nlohmann::ordered_json::parse(Text());
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_NlohmannParseOrdered)->Unit(benchmark::kMillisecond);

// Parse the text into a template and build one clone of it (Awake included).
void BM_LoadAndInstantiate(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        auto root = std::make_shared<const engine::Json>(engine::Json::parse(Text()));
        // The template is local to the iteration and goes away at the end of the body, after
        // timing has resumed, so its teardown is measured. The clone is cleared earlier, while
        // timing is paused and the template still exists.
        engine::Template depot("Bench/Depot", std::move(root));
        engine::GameObject* clone = engine::Instantiate(&depot);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = c_Objects;
}
BENCHMARK(BM_LoadAndInstantiate)->Unit(benchmark::kMillisecond);

// Instantiating an already loaded template.
void BM_Instantiate(benchmark::State& state) {
    TheWorld();
    // The single parse happens before the loop, so the gap between this result and
    // BM_LoadAndInstantiate is the cost of parsing and of the template itself.
    engine::Template depot("Bench/Depot", std::make_shared<const engine::Json>(engine::Json::parse(Text())));
    for (auto _ : state) {
        engine::GameObject* clone = engine::Instantiate(&depot);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
