#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/ZuzoDir/DebugOptions.h"
#include "sdk/config/ZuzoDir/IActiveApplicationProvider.h"
#include "sdk/config/ZuzoDir/IZuzoDirClient.h"
#include "sdk/config/ZuzoDir/IZuzoDirResponseCache.h"
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"
#include "sdk/config/ZuzoDir/ZuzoDirResponse.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::ZuzoDir {

// The policy layer between the ZuzoDir service and the network and disk: what is stored
// on this device (the response cache, else the defaults shipped with the application,
// else an empty general group), and what the server says now (request, answer, the
// segmentation file, the cache). Fetches are expected one at a time (the service
// serialises them). Create it with std::make_shared: running work keeps it alive.
class CachedZuzoDirClient final : public std::enable_shared_from_this<CachedZuzoDirClient> {
public:
    // Relative to the streaming assets.
    static constexpr const char* PathToDefaultConfig = "ZuzoDir/default-response-data.json";
    static constexpr const char* PathToDefaultCdnFile = "ZuzoDir/default-cdn-file.bin";
    static constexpr const char* c_SaveFailedMessage = "Cannot save liveops response to the cache";

    // `streamingAssets` is where the shipped defaults are read from; `pool` runs the
    // request and the processing of its answer (the process-wide pool when null).
    CachedZuzoDirClient(std::shared_ptr<IZuzoDirClient> zuzoDirClient, std::shared_ptr<IZuzoDirResponseCache> cache,
                        std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem,
                        std::shared_ptr<IActiveApplicationProvider> applicationProvider,
                        Foundation::TargetDirectory streamingAssets = Foundation::TargetDirectory::StreamingAssets(),
                        platform::ThreadPool* pool = nullptr);

    // The access token, sent as "token_id" from now on.
    void Initialize(std::string token);
    const ZuzoDir::DebugOptions& DebugOptions() const { return _debugOptions; }

    // The stored configuration; never fails for missing or invalid files (only the last
    // fallback is logged), but fails when the shipped defaults file is not valid JSON.
    platform::Task<ZuzoDirResponse> GetLocalConfig();
    // Asks the server. Fails with the failure of the request, of the answer or of the
    // segmentation file; nothing is stored then. A failed save of an accepted answer is
    // logged and the answer is used all the same.
    platform::Task<ZuzoDirResponse> FetchConfig(std::string userId, std::optional<Json> attributes,
                                                platform::CancellationToken cancellationToken = {});

    PostConfigRequestBody BuildRequestBody(const std::string& userId, Json attributes) const;
    std::optional<ConfigResponseData> LastConfigResponse() const;

    // Whether a stored answer and its segmentation file can be put in place: an answer
    // whose bit arrays decode, and its file exactly when it names one, matching its digest
    // and the overrides layout.
    static bool IsValid(const std::optional<ConfigResponseData>& data, const std::optional<Overrides>& overrides);
    // Whether `data` gives the configuration `last` gave: the same segmentation file and
    // digest, the same segmentation (variants, segments, test segments, event names) and
    // groups that all equal some group of `last`.
    static bool WouldProduceSameConfig(const ConfigResponseData& data, const ConfigResponseData* last);
    // One empty general group, source None.
    static ZuzoDirResponse FallbackResponse();

private:
    struct Embedded {
        std::optional<ConfigResponseData> data;
        std::optional<Overrides> overrides;
        bool unusableFile = false;  // a file is present but cannot be read as overrides
    };

    platform::Task<Embedded> ReadEmbeddedDefaults();
    std::optional<ZuzoDirResponse> TryPutInPlace(const std::optional<ConfigResponseData>& data,
                                                 const std::optional<Overrides>& overrides, ConfigSource source);
    platform::Task<Overrides> ObtainOverrides(const ConfigResponseData& data);
    void SetLast(const ConfigResponseData& data, const std::optional<Overrides>& overrides, bool savedToCache);

    // Not a coroutine: the work handed to the pool is built outside any coroutine body.
    platform::Task<ConfigResponseData> RequestOnPool(PostConfigRequestBody body, std::optional<ConfigResponseData> last,
                                                     platform::CancellationToken cancellationToken);
    static platform::Task<ConfigResponseData> RequestAndProcess(std::shared_ptr<IZuzoDirClient> client,
                                                                std::shared_ptr<Logging::ILogger> logger,
                                                                PostConfigRequestBody body,
                                                                std::optional<ConfigResponseData> last,
                                                                platform::CancellationToken cancellationToken);

    std::shared_ptr<IZuzoDirClient> _zuzoDirClient;
    std::shared_ptr<IZuzoDirResponseCache> _cache;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<Foundation::IFileSystem> _fileSystem;
    std::shared_ptr<IActiveApplicationProvider> _applicationProvider;
    Foundation::TargetDirectory _streamingAssets;
    platform::ThreadPool* _pool;
    SegmentsConfigsConverter _segmentsConfigsConverter;
    ZuzoDir::DebugOptions _debugOptions;

    mutable std::mutex _mutex;
    std::string _nuvioLabToken;
    std::optional<ConfigResponseData> _lastConfigResponse;
    std::optional<Overrides> _lastOverrides;
    // The answer in place could not be stored: the next same answer tries again.
    bool _cacheOutOfDate = false;
};

}  // namespace Nuvio::Sdk::ZuzoDir
