#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Http/HttpCompression.h"
#include "sdk/foundation/Http/HttpRequestMetricsOptions.h"
#include "sdk/foundation/Http/Uri.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"

namespace Nuvio::Sdk::Foundation {

// Everything a built request needs, frozen at Build.
struct HttpRequestDefinition {
    std::string Method = "GET";
    Foundation::Uri Uri;  // with the query parameters appended
    platform::HttpHeaders Headers;
    std::optional<std::string> Body;
    int32_t Retries = 0;
    std::string HttpClientName;
    platform::Duration SingleRequestTimeout = std::chrono::seconds(100);
    // An answer body larger than this fails the attempt (zero: no cap).
    size_t MaxResponseBytes = 0;
    std::optional<platform::Duration> DnsTimeout;
    std::optional<platform::Duration> TotalTimeout;
    HttpRequestMetricsOptions MetricsOptions;
    std::shared_ptr<Logging::ILogger> Logger;
    HttpCompression Compression = HttpCompression::None;
    // Time-outs, retry waits and the response-time stopwatch run on this clock.
    std::shared_ptr<platform::IClock> Clock;
    std::shared_ptr<Metrics::IMetricRecorderFactory> MetricRecorderFactory;
    // Host-name resolution of the DNS phase; fails when the name does not resolve.
    std::function<platform::Task<void>(std::string _host, platform::CancellationToken _cancellation)> DnsResolver;
};

}  // namespace Nuvio::Sdk::Foundation
