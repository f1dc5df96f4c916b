// Writing a 2,000-key save file through the store (encode + temporary file + rename)
// next to writing the same bytes with one plain file write. Neither flushes to the device.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/Files.h"
#include "platform/save/SaveFileStore.h"

namespace {

// The one save file used throughout: the store fills, encodes, writes and loads it under this
// name, so the timings below are for the same content.
const std::string c_file = "Save/Player.es3";

// The folder name carries the process id, so two runs at the same time write to different folders.
// The static initializer creates the folder on the first call, and later calls return the stored
// path.
std::string BenchDirectory() {
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("outpost-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

// Fills the store on the first call and hands the same one to each benchmark, so whichever runs
// first does the 2,000 saves, before its timed loop. The store is held by a plain pointer and not
// deleted, so no destructor runs for it at exit.
platform::SaveFileStore& FilledStore() {
    static platform::SaveFileStore* store = [] {
        platform::SaveFileStore::Options options;
        options.flushToDisk = false;
        auto* s = new platform::SaveFileStore(BenchDirectory(), options);
        for (int i = 0; i < 2000; ++i) {
            std::string key = "NeedCurrency_" + std::to_string(i % 7) + "_Planet_Object" + std::to_string(i);
            // Rotates through five value types, 400 keys each. For i = 8 the key is
            // NeedCurrency_1_Planet_Object8 (8 % 7 = 1) and the value is the text "value text 8"
            // (8 % 5 = 3).
            switch (i % 5) {
                case 0: s->Save(key, int32_t{i * 37}, c_file); break;
                case 1: s->Save(key, static_cast<float>(i) * 0.37f, c_file); break;
                case 2: s->Save(key, i % 2 == 0, c_file); break;
                case 3: s->Save(key, "value text " + std::to_string(i), c_file); break;
                // Widening i to 64 bits before the multiplication matters: from i = 219 on, the
                // product no longer fits a 32-bit int.
                default: s->Save(key, platform::DateTime(638501472000000000 + int64_t{i} * 10'000'000), c_file); break;
            }
        }
        return s;
    }();
    return *store;
}

void BM_StoreCachedFile(benchmark::State& state) {
    auto& store = FilledStore();
    for (auto _ : state) benchmark::DoNotOptimize(store.StoreCachedFile(c_file));
    // The extra Encode runs after the loop, so it adds nothing to the measured time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(store.Encode(c_file).size()));
}
BENCHMARK(BM_StoreCachedFile);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = FilledStore().Encode(c_file);
    const std::string path = BenchDirectory() + "/plain.es3";
    platform::FileWriteOptions options;
    options.atomic = false;
    for (auto _ : state) platform::Files::WriteText(path, bytes, options);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameBytes);

void BM_EncodeOnly(benchmark::State& state) {
    auto& store = FilledStore();
    for (auto _ : state) benchmark::DoNotOptimize(store.Encode(c_file));
}
BENCHMARK(BM_EncodeOnly);

// Takes WriteText's default options where the plain write turns atomic off, so the gap between the
// two is the price of that option, with encoding left out of both.
void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = FilledStore().Encode(c_file);
    const std::string path = BenchDirectory() + "/atomic.es3";
    for (auto _ : state) platform::Files::WriteText(path, bytes);
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes);

void BM_LoadIntoCache(benchmark::State& state) {
    auto& store = FilledStore();
    // Puts the file on disk before the first load, so the benchmark also works when a filter runs
    // it alone.
    store.StoreCachedFile(c_file);
    for (auto _ : state) store.LoadIntoCache(c_file);
}
BENCHMARK(BM_LoadIntoCache);

}  // namespace

BENCHMARK_MAIN();
