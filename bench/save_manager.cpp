// What the game pays per call of the save store's accessors, which managers call every
// frame or every give tick: typed reads and writes into the memory cache (the flush rule
// not due), per-object key composition, and the scene-singleton lookup (cached, and a miss
// over a scene of 2,000 objects).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/Save/SaveManager.h"
#include "platform/save/SaveFileStore.h"

namespace {

class Absent : public SingletonMB<Absent> {};

// A runtime with a SaveManager over a store in a temporary folder, and 2,000 other objects.
struct Scene {
    Scene() {
        auto dir = std::filesystem::temp_directory_path() / ("outpost-bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        platform::SaveFileStore::Options options;
        options.flushToDisk = false;
        SaveManager::SetStore(std::make_shared<platform::SaveFileStore>(dir.string(), options));
        runtime = std::make_unique<engine::Runtime>();
        for (int i = 0; i < 2000; ++i) engine::GameObject::Create("Object" + std::to_string(i));
        save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        parent = engine::GameObject::Create("CampA");
        object = engine::GameObject::Create("Grunt2", parent->GetTransform());
        for (int i = 0; i < 200; ++i) save->SetObjectState("Enemy", engine::GameObject::Create("E" + std::to_string(i)), 1, false);
    }
    std::unique_ptr<engine::Runtime> runtime;
    SaveManager* save = nullptr;
    engine::GameObject* parent = nullptr;
    engine::GameObject* object = nullptr;
};

Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_ReadFixedKey(benchmark::State& state) {
    SaveManager* save = TheScene().save;
    for (auto _ : state) benchmark::DoNotOptimize(save->GetLevel());
}
BENCHMARK(BM_ReadFixedKey);

void BM_ReadCurrency(benchmark::State& state) {
    SaveManager* save = TheScene().save;
    const std::string key = "Money";
    for (auto _ : state) benchmark::DoNotOptimize(save->GetCurrency(key, true, false));
}
BENCHMARK(BM_ReadCurrency);

void BM_WriteCurrency(benchmark::State& state) {
    SaveManager* save = TheScene().save;
    const std::string key = "Stone";
    int32_t amount = 0;
    for (auto _ : state) save->SetCurrency(key, ++amount, false, false);
}
BENCHMARK(BM_WriteCurrency);

void BM_PerObjectStateRoundTrip(benchmark::State& state) {
    Scene& scene = TheScene();
    const std::string family = "Enemy";
    int32_t value = 0;
    for (auto _ : state) {
        scene.save->SetObjectState(family, scene.object, ++value, true);
        benchmark::DoNotOptimize(scene.save->GetObjectState(family, scene.object, true));
    }
}
BENCHMARK(BM_PerObjectStateRoundTrip);

void BM_SingletonCachedLookup(benchmark::State& state) {
    TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(SingletonMB<SaveManager>::Instance());
}
BENCHMARK(BM_SingletonCachedLookup);

void BM_SingletonMissOverTheScene(benchmark::State& state) {
    TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(SingletonMB<Absent>::Instance());
}
BENCHMARK(BM_SingletonMissOverTheScene);

}  // namespace

BENCHMARK_MAIN();
