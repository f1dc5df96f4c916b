/*
 * Sets up everything a ZuzoDir test needs: two temporary directories, a loopback HTTP server, a
 * recording logger and a file system wrapped so that it can be made to fail. A test first arranges
 * its inputs, by writing cache or shipped files with the path helpers and by scripting answers on
 * the server, and then calls MakeService. Services built in one test share the same directories,
 * logger and server, so a second one sees the cache files the first one left. StoredAnswer and
 * StoredGroup build the on-disk form, Group the form the server sends; their key names differ and
 * can't be mixed.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirResponseCache.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "support/platform/TempDir.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/FaultyFileSystem.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/SdkTestFixture.h"
#include "support/sdk/ZuzoDirTestServer.h"

namespace Nuvio::Sdk::Testing {

// An application provider with a fixed environment.
class FixedApplicationProvider final : public ZuzoDir::IActiveApplicationProvider {
public:
    // The application object is built once here and shared by every ActiveApplication() call, so
    // its environment can't change during a test. Without an argument it has no environment.
    explicit FixedApplicationProvider(ZuzoDir::OptionalString environment = std::nullopt)
        : m_application(std::make_shared<const ZuzoDir::ZuzoDirApplication>(std::move(environment))) {}
    std::shared_ptr<const ZuzoDir::ZuzoDirApplication> ActiveApplication() const override { return m_application; }

private:
    std::shared_ptr<const ZuzoDir::ZuzoDirApplication> m_application;
};

// A device for ZuzoDir: a persistent directory (the cache), a streaming-assets directory
// (the shipped defaults), a loopback server and a recording logger, over the SDK's
// process-wide state reset by SdkTestFixture.
class ZuzoDirFixture : public SdkTestFixture {
protected:
    // `files` is set in the body and not by a default initialiser because it needs the path of
    // `streaming` and the logger. All members are constructed by the time the body runs, whatever
    // their order of declaration.
    ZuzoDirFixture() {
        Foundation::DefaultFileSystem::Options options;
        options.StreamingAssetsRoot = streaming.Path() + "/";
        options.IsEditor = false;
        files = std::make_shared<FaultyFileSystem>(std::make_shared<Foundation::DefaultFileSystem>(logger, options));
    }

    // A service over this device, talking to `host` (the loopback server by default) with
    // one attempt of `attemptTimeout`.
    std::shared_ptr<ZuzoDir::ZuzoDirService> MakeService(
        std::string host = {}, std::chrono::milliseconds attemptTimeout = std::chrono::milliseconds(2000),
        std::shared_ptr<Metrics::IMetricRecorderFactory> metrics = nullptr) {
        ZuzoDir::ZuzoDirServiceOptions options;
        // An empty host selects the loopback server. Pass RefusingUrl() or a ResettingListener's
        // BaseUrl() to test connection failures with the same directories.
        options.ClientConfig = ZuzoDir::ZuzoDirClientConfig(host.empty() ? server.Host() : host, attemptTimeout, 0);
        options.CacheDirectory = Persistent();
        options.StreamingAssets = StreamingAssets();
        return std::make_shared<ZuzoDir::ZuzoDirService>(logger, files, application, std::move(metrics),
                                                         std::move(options));
    }

    Foundation::TargetDirectory Persistent() const { return Foundation::TargetDirectory(persistent.Path()); }
    Foundation::TargetDirectory StreamingAssets() const { return Foundation::TargetDirectory(streaming.Path()); }

    // An ofstream doesn't create directories, so the parents are made first. An existing file is
    // replaced, and the temporary stream closes at the end of its statement, so the bytes are
    // written out before a service reads them.
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    // A file that can't be opened reads as an empty string, just like an empty file; use Exists()
    // to tell the two apart.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string CacheFile() const { return persistent / ZuzoDir::ZuzoDirResponseCache::c_ResponseCacheFilePath; }
    std::string CacheOverridesFile() const {
        return persistent / ZuzoDir::ZuzoDirResponseCache::c_OverridesCacheFilePath;
    }
    std::string EmbeddedFile() const { return streaming / "ZuzoDir/default-response-data.json"; }
    std::string EmbeddedCdnFile() const { return streaming / "ZuzoDir/default-cdn-file.bin"; }

    // A stored answer of the given groups ({"Id","Hash","Type","Config"} objects).
    static std::string StoredAnswer(const ZuzoDir::Json& groups, const std::string& url = {},
                                    const std::string& md5 = {}) {
        ZuzoDir::Json data = ZuzoDir::Json::object();
        // The address and the digest are stored as a pair: with an empty url both keys are left
        // out, even if md5 was given.
        if (!url.empty()) {
            data["CdnFileUrl"] = url;
            data["CdnFileMd5Hash"] = md5;
        }
        data["ConfigGroups"] = groups;
        return data.dump();
    }
    static ZuzoDir::Json StoredGroup(const char* id, const char* hash, ZuzoDir::Json config) {
        ZuzoDir::Json group = ZuzoDir::Json::object();
        group["Id"] = id;
        // A null hash is stored as a JSON null, so the key is present but holds no text. The check
        // also keeps a null pointer from being read as a string.
        group["Hash"] = hash ? ZuzoDir::Json(hash) : ZuzoDir::Json();
        group["Type"] = id;
        group["Config"] = std::move(config);
        return group;
    }
    // One group of a server answer.
    static ZuzoDir::Json Group(const char* id, const char* hash, ZuzoDir::Json conf, const char* type = nullptr) {
        // Unlike in StoredGroup, hash must not be null here. The type falls back to the id, so
        // Group("a", "h1", conf) gives both "id" and "type" the value "a".
        ZuzoDir::Json group = ZuzoDir::Json::object();
        group["id"] = id;
        group["type"] = type ? type : id;
        group["hash"] = hash;
        group["conf"] = std::move(conf);
        return group;
    }
    void ScriptAnswer(const ZuzoDir::Json& answer) { server.ScriptConfig(outpost::test::ZuzoDirTestServer::Json(answer.dump())); }

    // Members are destroyed in reverse order, so the server stops and the fixture lets go of the
    // file system before the two directories go away.
    outpost::test::TempDir persistent;
    outpost::test::TempDir streaming;
    outpost::test::ZuzoDirTestServer server;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FaultyFileSystem> files;
    // MakeService passes on the pointer held at the time of the call, so a test that needs an
    // environment must assign another provider before it.
    std::shared_ptr<FixedApplicationProvider> application = std::make_shared<FixedApplicationProvider>();
};

}  // namespace Nuvio::Sdk::Testing
