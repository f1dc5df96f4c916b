/*
 * Supplies configurations from the device or the server and remembers the last accepted answer
 * with its overrides. GetLocalConfig tries the cache, then the shipped files, then an empty group.
 * FetchConfig sends the remembered group hashes, processes the answer on the pool and compares it
 * with the remembered one; a changed answer has its overrides obtained, converted, saved and
 * recorded. The mutex guards the token, the remembered pair and the retry flag, and no co_await
 * runs while it is held. Initialize has to run before a fetch for its token to be sent.
 */
#include "sdk/config/ZuzoDir/CachedZuzoDirClient.h"

#include "sdk/config/ZuzoDir/ConfigResponseProcessor.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/foundation/Application/ApplicationInfo.h"

namespace Nuvio::Sdk::ZuzoDir {

using Foundation::TargetDirectory;

// The pool is held as a raw pointer, so a caller's own pool must outlive this object and its
// running work. The application provider may be null; the other shared pointers are dereferenced
// without a check.
CachedZuzoDirClient::CachedZuzoDirClient(std::shared_ptr<IZuzoDirClient> zuzoDirClient,
                                         std::shared_ptr<IZuzoDirResponseCache> cache,
                                         std::shared_ptr<Logging::ILogger> logger,
                                         std::shared_ptr<Foundation::IFileSystem> fileSystem,
                                         std::shared_ptr<IActiveApplicationProvider> applicationProvider,
                                         TargetDirectory streamingAssets, platform::ThreadPool* pool)
    : _zuzoDirClient(std::move(zuzoDirClient)),
      _cache(std::move(cache)),
      _logger(std::move(logger)),
      _fileSystem(std::move(fileSystem)),
      _applicationProvider(std::move(applicationProvider)),
      _streamingAssets(std::move(streamingAssets)),
      _pool(pool ? pool : &platform::ThreadPool::Default()) {}

void CachedZuzoDirClient::Initialize(std::string token) {
    std::lock_guard lock(_mutex);
    _nuvioLabToken = std::move(token);
}

// Returns a copy, so the caller can go on reading it after the lock is released and the remembered
// answer is replaced.
std::optional<ConfigResponseData> CachedZuzoDirClient::LastConfigResponse() const {
    std::lock_guard lock(_mutex);
    return _lastConfigResponse;
}

// The fields change under one lock, so a reader never pairs an answer with the overrides of
// another. TryPutInPlace passes true for savedToCache, so an answer read from the device does not
// ask for a later save.
void CachedZuzoDirClient::SetLast(const ConfigResponseData& data, const std::optional<Overrides>& overrides,
                                  bool savedToCache) {
    std::lock_guard lock(_mutex);
    _lastConfigResponse = data;
    _lastOverrides = overrides;
    _cacheOutOfDate = !savedToCache;
}

// ---- what is stored on this device ----

bool CachedZuzoDirClient::IsValid(const std::optional<ConfigResponseData>& data,
                                  const std::optional<Overrides>& overrides) {
    if (!data) return false;
    // The memberships are decoded at every resolution: an answer whose bit arrays do not
    // decode could never be put in place.
    if (!data->HasDecodableBitArrays()) return false;
    // A leftover file beside an answer that names none marks the two as not belonging together.
    if (!data->CdnFileUrl) return !overrides;
    if (!overrides || !overrides->Buffer()) return false;
    const ByteBuffer& bytes = *overrides->Buffer();
    // The digest is compared first, so the layout check runs only on bytes that match it.
    return ConfigResponseProcessor::DigestMatches(bytes, data->CdnFileMd5Hash) && Overrides::VerifyOverrides(bytes);
}

// The result is not handed to SetLast, so an empty fallback never becomes the answer that later
// fetches are compared with.
ZuzoDirResponse CachedZuzoDirClient::FallbackResponse() {
    ZuzoDirResponse response;
    response.ZuzoDirData.SetConfigGroups(
        ConfigGroupList{ConfigGroup(std::string(ConfigGroup::c_GeneralGroupId), std::nullopt, std::nullopt, Json::object())});
    response.Source = ConfigSource::None;
    return response;
}

std::optional<ZuzoDirResponse> CachedZuzoDirClient::TryPutInPlace(const std::optional<ConfigResponseData>& data,
                                                                  const std::optional<Overrides>& overrides,
                                                                  ConfigSource source) {
    if (!IsValid(data, overrides)) return std::nullopt;
    ZuzoDirResponse response;
    if (overrides) {
        // A file can pass the layout check and still hold values that do not convert (an
        // unknown value type, JSON text that does not parse): such a pair is unusable.
        try {
            // Conversion comes before SetLast, so overrides that fail here leave the remembered
            // answer untouched and the caller can try its next source.
            response.SegmentationData = _segmentsConfigsConverter.Convert(*overrides);
        } catch (const std::exception& e) {
            _logger->LogError(std::string("Segmentation overrides of the ") + ToString(source) +
                              " configuration cannot be used: " + e.what());
            return std::nullopt;
        }
    }
    response.ZuzoDirData = *data;
    response.Source = source;
    response.WillProduceSameConfigAsPrevious = false;
    SetLast(*data, overrides, true);
    return response;
}

platform::Task<CachedZuzoDirClient::Embedded> CachedZuzoDirClient::ReadEmbeddedDefaults() {
    Embedded embedded;
    std::optional<std::string> text = co_await _fileSystem->TryReadTextFileAsync(PathToDefaultConfig, _streamingAssets);
    std::optional<std::vector<uint8_t>> bytes;
    if (_fileSystem->FileExists(PathToDefaultCdnFile, _streamingAssets)) {
        try {
            bytes = co_await _fileSystem->ReadBinaryFileAsync(PathToDefaultCdnFile, _streamingAssets);
        } catch (const std::exception&) {
            // A failed read counts as an absent file. Only bytes that were read but rejected as
            // overrides set unusableFile.
            bytes.reset();
        }
    }
    if (text) embedded.data = ConfigResponseData::Parse(*text);
    if (bytes) {
        try {
            embedded.overrides = Overrides::GetRootAsOverrides(std::make_shared<const ByteBuffer>(std::move(*bytes)));
        } catch (const std::exception&) {
            embedded.unusableFile = true;
        }
    }
    co_return embedded;
}

platform::Task<ZuzoDirResponse> CachedZuzoDirClient::GetLocalConfig() {
    // Keeps this object alive while the coroutine is suspended, since members are used after each
    // co_await. It requires that a shared_ptr already owns the object.
    auto self = shared_from_this();
    ZuzoDirCacheContent cached = co_await _cache->Load();
    if (auto local = TryPutInPlace(cached.first, cached.second, ConfigSource::LocalCache)) co_return std::move(*local);

    Embedded embedded = co_await ReadEmbeddedDefaults();
    // Without this test, an answer that names no file would pass IsValid although a broken file
    // lies beside it, because the overrides are none in that case too.
    if (!embedded.unusableFile) {
        if (auto local = TryPutInPlace(embedded.data, embedded.overrides, ConfigSource::Embedded)) {
            co_return std::move(*local);
        }
    }
    // The wording depends on the answer alone: "invalid" also covers a parsed answer whose
    // overrides were rejected.
    _logger->LogError(std::string("Default response data ") + (embedded.data ? "invalid" : "not found") +
                      ", using empty response data instead.");
    co_return FallbackResponse();
}

// ---- what the server says ----

PostConfigRequestBody CachedZuzoDirClient::BuildRequestBody(const std::string& userId, Json attributes) const {
    PostConfigRequestBody body;
    {
        std::lock_guard lock(_mutex);
        body.TokenId = _nuvioLabToken;
        if (_lastConfigResponse) {
            for (const ConfigGroup& group : _lastConfigResponse->ConfigGroups()) {
                // An entry needs both values, so a group lacking an id or a hash is left out of
                // the request.
                if (group.Id() && group.Hash()) body.CurrentConfigGroups.push_back({*group.Id(), *group.Hash()});
            }
        }
    }
    body.UserId = userId;
    body.Attributes = std::move(attributes);
    body.DebugParameter.ShowValidationDetails = _debugOptions.ShowUserAttributesWarnings();
    // A missing provider and a missing active application both lead to a request without an
    // environment name.
    const auto application = _applicationProvider ? _applicationProvider->ActiveApplication() : nullptr;
    body.EnvironmentName = application ? application->EnvironmentName() : std::nullopt;
    return body;
}

// With nothing remembered the answer always counts as new, so the first accepted one takes the
// full path of saving and recording.
bool CachedZuzoDirClient::WouldProduceSameConfig(const ConfigResponseData& data, const ConfigResponseData* last) {
    if (!last) return false;
    if (data.CdnFileUrl != last->CdnFileUrl || data.CdnFileMd5Hash != last->CdnFileMd5Hash) return false;
    // The player's memberships choose the resolved values and are kept with the answer:
    // a change of them alone is a new configuration.
    if (data.VariantIds != last->VariantIds || data.SegmentNames != last->SegmentNames ||
        data.SegmentBitArray != last->SegmentBitArray || data.TestSegmentNames != last->TestSegmentNames ||
        data.TestSegmentBitArray != last->TestSegmentBitArray ||
        data.SegmentationEventPredicates != last->SegmentationEventPredicates) {
        return false;
    }
    const ConfigGroupList groups = data.ConfigGroups();
    const ConfigGroupList lastGroups = last->ConfigGroups();
    // With equal counts the order of groups is free: "general, shop" against "shop, general" can
    // be the same configuration, three groups against two cannot.
    if (groups.size() != lastGroups.size()) return false;
    for (const ConfigGroup& group : groups) {
        bool found = false;
        for (const ConfigGroup& lastGroup : lastGroups) {
            if (group == lastGroup) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// Static, with its dependencies passed by value: the coroutine owns what it uses on the pool and
// touches neither this object nor its mutex.
platform::Task<ConfigResponseData> CachedZuzoDirClient::RequestAndProcess(std::shared_ptr<IZuzoDirClient> client,
                                                                          std::shared_ptr<Logging::ILogger> logger,
                                                                          PostConfigRequestBody body,
                                                                          std::optional<ConfigResponseData> last,
                                                                          platform::CancellationToken cancellationToken) {
    ZuzoDirConfigResponse answer = co_await client->GetConfig(std::move(body), cancellationToken);
    logger->LogTrace("Remote config received from server");
    if (Foundation::ApplicationInfo::IsEditor() && answer.Warnings && !answer.Warnings->empty()) {
        std::string text = "Received the following warnings from Nuvio Lab:\n";
        for (size_t i = 0; i < answer.Warnings->size(); ++i) {
            if (i > 0) text += "\n";
            text += (*answer.Warnings)[i];
        }
        logger->LogWarning(text);
    }
    // The pointer refers to this coroutine's own copy of the last answer, so a SetLast elsewhere
    // cannot change it during processing.
    co_return ConfigResponseProcessor::ToResponseData(answer, last ? &*last : nullptr);
}

platform::Task<ConfigResponseData> CachedZuzoDirClient::RequestOnPool(PostConfigRequestBody body,
                                                                     std::optional<ConfigResponseData> last,
                                                                     platform::CancellationToken cancellationToken) {
    // The lambda is mutable so that it can move the body and the last answer on, which means it
    // can be run only once with its full content.
    return _pool->Run([client = _zuzoDirClient, logger = _logger, body = std::move(body), last = std::move(last),
                       cancellationToken]() mutable {
        return RequestAndProcess(client, logger, std::move(body), std::move(last), cancellationToken);
    });
}

// The answer must name a file, as its address is dereferenced below. It is taken by reference, so
// the caller has to keep it alive until this task finishes.
platform::Task<Overrides> CachedZuzoDirClient::ObtainOverrides(const ConfigResponseData& data) {
    std::optional<Overrides> inPlace;
    {
        std::lock_guard lock(_mutex);
        // The file in place is reused only for the same address and the same digest, and
        // only when its bytes still match that digest.
        if (_lastConfigResponse && _lastConfigResponse->CdnFileUrl == data.CdnFileUrl &&
            _lastConfigResponse->CdnFileMd5Hash == data.CdnFileMd5Hash && _lastOverrides && _lastOverrides->Buffer() &&
            _lastOverrides->IsVerified() &&
            ConfigResponseProcessor::DigestMatches(*_lastOverrides->Buffer(), data.CdnFileMd5Hash)) {
            inPlace = _lastOverrides;
        }
    }
    if (inPlace) co_return std::move(*inPlace);
    std::shared_ptr<const ByteBuffer> bytes = co_await _zuzoDirClient->GetRawCdnFile(*data.CdnFileUrl, {});
    co_return ConfigResponseProcessor::VerifyDownloadedFile(std::move(bytes), data.CdnFileMd5Hash);
}

platform::Task<ZuzoDirResponse> CachedZuzoDirClient::FetchConfig(std::string userId, std::optional<Json> attributes,
                                                                 platform::CancellationToken cancellationToken) {
    auto self = shared_from_this();
    PostConfigRequestBody body = BuildRequestBody(userId, attributes ? std::move(*attributes) : Json::object());
    // One snapshot serves both the processing of the answer and the comparison below, so the two
    // judge against the same previous answer.
    std::optional<ConfigResponseData> last = LastConfigResponse();
    ConfigResponseData data = co_await RequestOnPool(std::move(body), last, cancellationToken);
    // An answer that arrives once the caller gave up is neither stored nor used.
    cancellationToken.ThrowIfCancellationRequested();

    ZuzoDirResponse response;
    response.Source = ConfigSource::Remote;
    if (WouldProduceSameConfig(data, last ? &*last : nullptr)) {
        std::optional<Overrides> overrides;
        bool retrySave = false;
        {
            std::lock_guard lock(_mutex);
            retrySave = _cacheOutOfDate;
            // These overrides fit the new answer as well, because the comparison has already
            // required the same file address and digest.
            overrides = _lastOverrides;
        }
        if (retrySave) {
            const bool saved = co_await _cache->Save(data, overrides);
            // When the save fails again the flag stays set, so the next unchanged answer makes
            // another attempt.
            if (saved) {
                std::lock_guard lock(_mutex);
                _cacheOutOfDate = false;
            }
        }
        response.ZuzoDirData = std::move(data);
        // The segmentation data is left unset and SetLast is not called: what the earlier answer
        // put in place stays in force.
        response.WillProduceSameConfigAsPrevious = true;
        co_return response;
    }

    std::optional<Overrides> overrides;
    if (data.CdnFileUrl) {
        overrides = co_await ObtainOverrides(data);
        // Conversion precedes Save and SetLast, so overrides that throw here leave both the cache
        // and the remembered answer as they were.
        response.SegmentationData = _segmentsConfigsConverter.Convert(*overrides);
        // Catches a cancellation that came during the download. It is the last check: from here on
        // the answer is stored and used.
        cancellationToken.ThrowIfCancellationRequested();
    }
    const bool saved = co_await _cache->Save(data, overrides);
    // A full or read-only disk must not keep the player from the remote configuration:
    // the answer is used now and stored at a later chance.
    if (!saved) _logger->LogError(c_SaveFailedMessage);
    // Has to come before the move below, which empties the local answer.
    SetLast(data, overrides, saved);
    response.ZuzoDirData = std::move(data);
    co_return response;
}

}  // namespace Nuvio::Sdk::ZuzoDir
