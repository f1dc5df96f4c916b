#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Nuvio::Sdk::ZuzoDir {

// The ZuzoDir client's settings, fixed at construction.
class ZuzoDirClientConfig {
public:
    static constexpr const char* c_ConfigRequestPath = "/api/v4/config";
    static constexpr const char* c_EnvironmentsRequestPath = "/api/environments";
    static constexpr std::chrono::milliseconds c_SingleRequestTimeout{2000};
    static constexpr int32_t c_RequestRetryCount = 2;
    // Largest segmentation file accepted from the network.
    static constexpr int64_t c_DefaultMaxCdnFileBytes = 8 * 1024 * 1024;
    // Used when no host is configured: a name that never resolves.
    static constexpr const char* c_UnconfiguredHost = "https://zuzodir.invalid";
    // The deployment setting naming the host, read from the environment.
    static constexpr const char* c_HostSettingName = "OUTPOST_ZUZODIR_HOST";

    // The host from the deployment setting, every other value at its default.
    ZuzoDirClientConfig();
    // Throws Configuration::ArgumentException unless the host is an absolute http or
    // https URL.
    explicit ZuzoDirClientConfig(std::string zuzoDirHost,
                                 std::chrono::milliseconds singleRequestTimeout = c_SingleRequestTimeout,
                                 int32_t requestRetryCount = c_RequestRetryCount,
                                 int64_t maxCdnFileBytes = c_DefaultMaxCdnFileBytes);

    const std::string& ZuzoDirHost() const { return _zuzoDirHost; }
    std::string ConfigRequestPath() const { return c_ConfigRequestPath; }
    std::string EnvironmentsRequestPath() const { return c_EnvironmentsRequestPath; }
    std::chrono::milliseconds SingleRequestTimeout() const { return _singleRequestTimeout; }
    int32_t RequestRetryCount() const { return _requestRetryCount; }
    int64_t MaxCdnFileBytes() const { return _maxCdnFileBytes; }

    // The host with its path replaced by ConfigRequestPath.
    std::string ConfigRequestUrl() const;

    // The deployment setting, or c_UnconfiguredHost.
    static std::string DefaultHost();

    // An absolute URL with the scheme http or https (any case) and a host.
    static bool IsHttpUrl(std::string_view url);
    // The URL with its path replaced (query and fragment kept). Requires IsHttpUrl.
    static std::string WithPath(std::string_view url, std::string_view path);

private:
    std::string _zuzoDirHost;
    std::chrono::milliseconds _singleRequestTimeout;
    int32_t _requestRetryCount;
    int64_t _maxCdnFileBytes;
};

}  // namespace Nuvio::Sdk::ZuzoDir
