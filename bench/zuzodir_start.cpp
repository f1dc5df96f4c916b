// The SDK's start-up on a warm cache with the ZuzoDir server down, from the first call
// before the first scene to RavuvEvora::Tarsk::Config::OnInitialized, next to a bare read
// and parse of the same cache file.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Application.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/ThreadPool.h"
#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/RemoteLayer/ZuzoDirRemoteLayer.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "sdk/startup/SdkStartup.h"

namespace fs = std::filesystem;
using namespace Nuvio::Sdk;

namespace {

// An address on 127.0.0.1 where nothing listens.
std::string RefusingUrl() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// A persistent folder whose ZuzoDir cache holds the shipped general group.
struct Device {
    Device() {
        root = fs::temp_directory_path() / ("outpost-bench-zuzodir-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Nuvio/ZuzoDir");
        std::ifstream shipped(std::string(OUTPOST_CONTENT_DIR) + "/StreamingAssets/ZuzoDir/default-response-data.json");
        std::stringstream text;
        text << shipped.rdbuf();
        auto data = ZuzoDir::ConfigResponseData::Parse(text.str());
        auto groups = data.ConfigGroups();
        groups[0] = ZuzoDir::ConfigGroup(groups[0].Id(), std::string("h-cached"), groups[0].Type(), *groups[0].Config());
        data.SetConfigGroups(groups);
        cacheFile = (root / "Nuvio/ZuzoDir/remote-config-cache.json").string();
        std::ofstream(cacheFile, std::ios::binary) << data.Serialize();

        Foundation::ApplicationProfile profile = Foundation::ApplicationProfile::Desktop();
        profile.PersistentDataPath = root.string();
        Foundation::ApplicationInfo::SetActive(std::make_shared<Foundation::DesktopApplicationInfo>(profile));
        host = RefusingUrl();
    }
    // The start-up's cache writers may still be finishing a file here: what cannot be removed
    // stays behind rather than ending the run with an exception.
    ~Device() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    std::string cacheFile;
    std::string host;
};

Device& TheDevice() {
    static Device device;
    return device;
}

void ResetProcess() {
    Foundation::SdkStartup::Shutdown();
    RavuvEvora::Tarsk::Config::Reset();
    RavuvEvora::Orbix::Orbix::SetAds(nullptr);
    RavuvEvora::Orbix::NuvioBridge::Instance().Reset();
    RavuvEvora::Orbix::Privacy::PrivacyService::Instance().Reset();
    Configuration::CompletePatchDataFactory::ResetForTests();
    engine::MainThreadQueue::Instance().Clear();
}

void BareCacheReadAndParse(benchmark::State& state) {
    const std::string path = TheDevice().cacheFile;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto data = ZuzoDir::ConfigResponseData::Parse(text.str());
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}

void StartToInitializedWarmCacheServerDown(benchmark::State& state) {
    Device& device = TheDevice();
    engine::Debug::SetConsoleEnabled(false);
    Foundation::ThreadInfo::Init();
    Configuration::Config::SetQuitNotification(nullptr);
    Foundation::SdkStartupOptions options;
    options.ConsoleOutput = false;
    // One attempt: with the default two retries the fetch waits 3.25 s and 4.5 s between
    // attempts before it gives up, which is the request policy, not the start-up.
    options.ZuzoDir.ClientConfig = ZuzoDir::ZuzoDirClientConfig(
        device.host, ZuzoDir::ZuzoDirClientConfig::c_SingleRequestTimeout, static_cast<int32_t>(state.range(0)));
    options.ZuzoDir.CacheDirectory = Foundation::TargetDirectory((device.root / "Nuvio").string());
    bool initialized = false;
    for (auto _ : state) {
        initialized = false;
        RavuvEvora::Tarsk::Config::OnInitialized.Add([&initialized] { initialized = true; });
        auto run = Foundation::SdkStartup::Run(options);
        while (!initialized) engine::MainThreadQueue::Instance().Pump();
        state.PauseTiming();
        while (!run.IsCompleted()) engine::MainThreadQueue::Instance().Pump();
        if (RavuvEvora::Tarsk::Config::Database().Ints.Count() == 0) state.SkipWithError("the cache was not used");
        ResetProcess();
        state.ResumeTiming();
    }
}

// The ZuzoDir part alone: the remote layer listens, the service loads the cache on the
// pool (as the catalogue's patch source does), then the layer initialises it and fails its
// fetch; the remote variables are filled in between.
void ZuzoDirPartWarmCacheServerDown(benchmark::State& state) {
    Device& device = TheDevice();
    engine::Debug::SetConsoleEnabled(false);
    Foundation::ThreadInfo::Init();
    ZuzoDir::ZuzoDirServiceOptions options;
    options.ClientConfig =
        ZuzoDir::ZuzoDirClientConfig(device.host, ZuzoDir::ZuzoDirClientConfig::c_SingleRequestTimeout, 0);
    options.CacheDirectory = Foundation::TargetDirectory((device.root / "Nuvio").string());
    bool initialized = false;
    for (auto _ : state) {
        initialized = false;
        RavuvEvora::Tarsk::Config::OnInitialized.Add([&initialized] { initialized = true; });
        auto service = ZuzoDir::ZuzoDirService::CreateDefaultInstance(options);
        auto layer = std::make_shared<RavuvEvora::Tarsk::ZuzoDirRemoteLayer>(service);
        layer->Listen();  // as the start-up does before the first scene
        platform::BlockingWait(platform::ThreadPool::Default().Run([service] { return service->Load(); }));
        auto run = layer->Initialize();
        while (!initialized) engine::MainThreadQueue::Instance().Pump();
        state.PauseTiming();
        while (!run.IsCompleted()) engine::MainThreadQueue::Instance().Pump();
        RavuvEvora::Tarsk::Config::Reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(ZuzoDirPartWarmCacheServerDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareCacheReadAndParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartToInitializedWarmCacheServerDown)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
