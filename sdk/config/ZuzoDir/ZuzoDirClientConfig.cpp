/*
 * Holds the client's settings and does the small amount of URL work they need. Construction
 * refuses a host that fails IsHttpUrl, which gives WithPath the well-formed input it relies on
 * when ConfigRequestUrl builds the address. The client also applies IsHttpUrl to segmentation file
 * addresses.
 */
#include "sdk/config/ZuzoDir/ZuzoDirClientConfig.h"

#include <cstdlib>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the "scheme://" prefix when the scheme is http or https, else 0.
size_t HttpPrefixLength(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"}) {
        // The length check keeps url[i] in range below.
        if (url.size() < scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) same = Lower(url[i]) == scheme[i];
        if (same) return scheme.size();
    }
    return 0;
}

}  // namespace

// Delegates, so a host taken from the environment is validated too and a malformed one throws
// here.
ZuzoDirClientConfig::ZuzoDirClientConfig() : ZuzoDirClientConfig(DefaultHost()) {}

ZuzoDirClientConfig::ZuzoDirClientConfig(std::string zuzoDirHost, std::chrono::milliseconds singleRequestTimeout,
                                         int32_t requestRetryCount, int64_t maxCdnFileBytes)
    : _zuzoDirHost(std::move(zuzoDirHost)),
      _singleRequestTimeout(singleRequestTimeout),
      _requestRetryCount(requestRetryCount),
      _maxCdnFileBytes(maxCdnFileBytes) {
    // Tests the member because the parameter has been moved from.
    if (!IsHttpUrl(_zuzoDirHost)) {
        throw Configuration::ArgumentException("The ZuzoDir host must be an absolute http or https URL: \"" +
                                                   _zuzoDirHost + "\".",
                                               "zuzoDirHost");
    }
}

std::string ZuzoDirClientConfig::ConfigRequestUrl() const { return WithPath(_zuzoDirHost, c_ConfigRequestPath); }

std::string ZuzoDirClientConfig::DefaultHost() {
    const char* host = std::getenv(c_HostSettingName);
    // A variable that is set but empty counts as not configured.
    return host && *host ? std::string(host) : std::string(c_UnconfiguredHost);
}

bool ZuzoDirClientConfig::IsHttpUrl(std::string_view url) {
    const size_t prefix = HttpPrefixLength(url);
    if (prefix == 0) return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or control bytes
    }
    const size_t end = url.find_first_of("/?#", prefix);
    std::string_view authority = url.substr(prefix, end == std::string_view::npos ? url.size() - prefix : end - prefix);
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

std::string ZuzoDirClientConfig::WithPath(std::string_view url, std::string_view path) {
    const size_t prefix = HttpPrefixLength(url);
    const size_t authorityEnd = url.find_first_of("/?#", prefix);
    if (authorityEnd == std::string_view::npos) return std::string(url) + std::string(path);
    const size_t pathEnd = url.find_first_of("?#", authorityEnd);
    std::string out(url.substr(0, authorityEnd));
    out += path;
    if (pathEnd != std::string_view::npos) out += url.substr(pathEnd);
    return out;
}

}  // namespace Nuvio::Sdk::ZuzoDir
