#pragma once

#include <memory>
#include <string>

#include "engine/Event.h"
#include "platform/tasks/IClock.h"
#include "sdk/config/ZuzoDir/CompletedRequestInfo.h"
#include "sdk/config/ZuzoDir/IZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ZuzoDirClientConfig.h"
#include "sdk/config/ZuzoDir/ZuzoDirRequestException.h"
#include "sdk/foundation/Http/HttpRequestExecutionException.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::ZuzoDir {

// The network side of ZuzoDir: the configuration request and the segmentation-file
// download, both over the SDK's HTTP request builder.
class ZuzoDirClient final : public IZuzoDirClient {
public:
    static constexpr const char* c_ConfigHttpClientName = "sdk-liveops";
    static constexpr const char* c_CdnHttpClientName = "sdk-liveops-cdn";

    // `clock` drives time-outs and retry waits (the system clock when null).
    ZuzoDirClient(ZuzoDirClientConfig config, std::shared_ptr<Logging::ILogger> logger,
                  std::shared_ptr<platform::IClock> clock = nullptr);

    platform::Task<ZuzoDirConfigResponse> GetConfig(PostConfigRequestBody payload,
                                                    platform::CancellationToken cancellationToken) override;
    // Only http and https addresses are fetched, and at most the config's
    // MaxCdnFileBytes are accepted.
    platform::Task<std::shared_ptr<const ByteBuffer>> GetRawCdnFile(
        std::string cdnFileUrl, platform::CancellationToken cancellationToken) override;

    // Raised once after every configuration request, on the thread that finished it.
    // A throwing handler is logged; the others still run.
    engine::Event<const CompletedRequestInfo&> RequestCompleted;

    const ZuzoDirClientConfig& Config() const { return _config; }

    // "Error code {status}: {response}" for an HTTP failure. The response is described by
    // status, reason and version, and its headers less those carrying cookies or
    // credentials.
    static std::string ErrorText(const Foundation::HttpRequestExecutionException& failure);
    static std::string DescribeResponse(const Foundation::HttpResponseMessage& response);
    // The exception a failed configuration request becomes: with the strict error body
    // when the answer carries one.
    static ZuzoDirRequestException ToRequestException(const Foundation::HttpRequestExecutionException& failure);

private:
    void RaiseRequestCompleted(const CompletedRequestInfo& info) const;

    ZuzoDirClientConfig _config;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<platform::IClock> _clock;
};

}  // namespace Nuvio::Sdk::ZuzoDir
