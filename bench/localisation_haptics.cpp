/*
 * Measures three costs: parsing the game's English text document, looking up texts in the finished
 * table, and passing haptic requests through a frame. Every benchmark goes through Setup first,
 * directly or by way of EnglishDocument, so the services are registered before resources are
 * loaded or managers created. The lookup and haptic benchmarks then build a runtime of their own,
 * which has to exist before their objects do.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/TextAsset.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Localisation/LocaFile.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Localisation/LocaXml.h"
#include "flow/Services/ServicesRegistration.h"
#include "platform/device/Vibrator.h"

namespace {

void Setup() {
    // The static's initialiser runs once per process, so repeated calls do not register the
    // services again. Console output is turned off so that logging does not distort the timings.
    static bool done = [] {
        engine::Debug::SetConsoleEnabled(false);
        RegisterLocalisationSoundAndDeviceServices();
        return true;
    }();
    (void)done;
}

// The document is loaded once and kept. If the asset or its file is absent the text is empty, and
// the parse benchmark then reports zero bytes processed.
const std::string& EnglishDocument() {
    static const std::string text = [] {
        Setup();
        auto* file = engine::Resources::Load<LocaFile>("LocFiles/English");
        return file && file->m_File ? file->m_File->Text() : std::string();
    }();
    return text;
}

// Parsing the game's English file into the table (done once per run).
void BM_LocaParseGameFile(benchmark::State& state) {
    const std::string& xml = EnglishDocument();
    for (auto _ : state) {
        // A new table for each pass means every parse fills an empty one; destroying it is part of
        // the measured time.
        LocaXml::Table table;
        LocaXml::Parse(xml, "LocFiles/English", table);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LocaParseGameFile);

// A text lookup once the table is built: one map access and the copy of the text.
void BM_LocaGetText(benchmark::State& state) {
    Setup();
    engine::Runtime runtime;
    auto* original = engine::Resources::Load<engine::Template>("Templates/LocaManager");
    auto* loca = engine::Instantiate(original)->GetComponent<LocaManager>();
    loca->Initialize();
    // The index is masked with 3, so the list must keep exactly four entries. One of the four
    // lookups is for a key that does not exist.
    const std::vector<std::string> keys = {"MISSION_COLLECT", "UPGRADE_LEVEL", "PLANET_NAME_3", "NOT_A_KEY"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(loca->GetText(keys[i++ & 3]));
}
BENCHMARK(BM_LocaGetText);

// Many haptic requests in a frame cost a flag each and collapse into one pulse.
void BM_HapticRequestsPerFrame(benchmark::State& state) {
    Setup();
    engine::Runtime runtime;
    auto* haptics = engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    // One frame passes before measuring, so the component's start-up is not timed.
    runtime.Step(1.0 / 60.0);
    const int64_t requests = state.range(0);
    for (auto _ : state) {
        for (int64_t r = 0; r < requests; ++r) haptics->PlayLightHaptic();
        runtime.Step(1.0 / 60.0);
        // The vibrator's recorded calls are dropped every frame so that they do not build up over
        // the run.
        platform::Vibrator::Instance().ClearCalls();
    }
    // Items are requests, not frames: with 100 requests, the cost of the one engine step is shared
    // among all of them.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * requests);
}
BENCHMARK(BM_HapticRequestsPerFrame)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
