/*
 * Decides whether an endpoint may receive telemetry and holds the process-wide default for that
 * decision. FromCatalog collects hosts from catalogue JSON, and Check parses an endpoint and
 * compares its host with them. Default returns an installed policy or loads the shipped one on
 * first need, and SetDefault replaces the installed one. Both work under one mutex and hand out
 * shared pointers to const policies, so a holder keeps its policy after a later replacement.
 */
#include "sdk/telemetry/TelemetryEndpointPolicy.h"

#include <mutex>

#include "platform/text/TextUtil.h"
#include "sdk/config/Catalog/ConfigIds.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Files/TargetDirectory.h"
#include "sdk/foundation/Http/Uri.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

// The catalogue sections FromCatalog looks at; hosts under other ids are ignored.
constexpr const char* c_EndpointConfigIds[] = {Configuration::ConfigIds::OpenTelemetryMetrics,
                                              Configuration::ConfigIds::OpenTelemetryLogger,
                                              Configuration::ConfigIds::OpenTelemetryTraces};

// Guards both pointers below.
std::mutex g_DefaultMutex;
std::shared_ptr<const TelemetryEndpointPolicy> g_Installed;
std::shared_ptr<const TelemetryEndpointPolicy> g_Shipped;

std::string HostWithoutBrackets(const std::string& _host) {
    if (_host.size() >= 2 && _host.front() == '[' && _host.back() == ']') return _host.substr(1, _host.size() - 2);
    return _host;
}

// Skips empty names and ones already listed in another case: after "Example.com", "example.COM"
// adds nothing.
void AddHost(std::vector<std::string>& _hosts, const std::string& _host) {
    if (_host.empty()) return;
    for (const auto& known : _hosts) {
        if (platform::EqualsIgnoreCaseAscii(known, _host)) return;
    }
    _hosts.push_back(_host);
}

std::shared_ptr<const TelemetryEndpointPolicy> LoadShipped() {
    // Starts with no hosts and is overwritten only once parsing has succeeded, so an exception
    // leaves the empty list in place.
    auto policy = std::make_shared<TelemetryEndpointPolicy>();
    try {
        auto files = Foundation::IFileSystem::Default();
        const auto& root = Foundation::TargetDirectory::StreamingAssets();
        if (files && files->FileExists(TelemetryEndpointPolicy::c_CatalogPath, root)) {
            const std::string text = files->ReadTextFile(TelemetryEndpointPolicy::c_CatalogPath, root);
            if (!text.empty()) *policy = TelemetryEndpointPolicy::FromCatalog(nlohmann::ordered_json::parse(text));
        }
    } catch (const std::exception& e) {
        Logging::LoggerFactory::Create<TelemetryEndpointPolicy>()->LogError(
            std::string("Cannot read the telemetry hosts of the shipped catalogue; no host is allowed. ") + e.what());
    }
    return policy;
}

}  // namespace

bool TelemetryEndpointPolicy::IsLoopbackHost(const std::string& _host) {
    // Brackets go first, so "[::1]" and "::1" are treated alike.
    const std::string host = platform::ToLowerInvariant(HostWithoutBrackets(_host));
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

TelemetryEndpointPolicy::Decision TelemetryEndpointPolicy::Check(const std::string& _endpoint) const {
    Decision decision;
    Foundation::Uri uri;
    if (!Foundation::Uri::TryParse(_endpoint, uri)) {
        decision.Verdict = Verdict::NotAUri;
        return decision;
    }
    decision.Host = uri.Host();
    if (IsLoopbackHost(uri.Host())) {
        if (AllowLoopback) return decision;
        decision.Verdict = Verdict::Refused;
        decision.Reason = "loopback addresses are not allowed";
        return decision;
    }
    if (uri.Scheme() != "https") {
        decision.Verdict = Verdict::Refused;
        decision.Reason = "only https is allowed";
        return decision;
    }
    for (const auto& host : AllowedHosts) {
        if (platform::EqualsIgnoreCaseAscii(host, uri.Host())) return decision;
    }
    decision.Verdict = Verdict::Refused;
    decision.Reason = "the host is not in the allowed list";
    return decision;
}

TelemetryEndpointPolicy TelemetryEndpointPolicy::FromCatalog(const nlohmann::ordered_json& _catalog) {
    TelemetryEndpointPolicy policy;
    // Malformed content is skipped rather than reported: a wrong type at one level loses just that
    // entry, and the remaining ids are still read.
    if (!_catalog.is_object()) return policy;
    for (const char* id : c_EndpointConfigIds) {
        auto config = _catalog.find(id);
        if (config == _catalog.end() || !config->is_object()) continue;
        auto endpoint = config->find("Endpoint");
        if (endpoint != config->end() && endpoint->is_string()) {
            Foundation::Uri uri;
            // An endpoint that does not parse adds no host, but the section's "AllowedHosts" list
            // still counts.
            if (Foundation::Uri::TryParse(endpoint->get<std::string>(), uri)) AddHost(policy.AllowedHosts, uri.Host());
        }
        auto hosts = config->find("AllowedHosts");
        if (hosts != config->end() && hosts->is_array()) {
            for (const auto& host : *hosts) {
                if (host.is_string()) AddHost(policy.AllowedHosts, host.get<std::string>());
            }
        }
    }
    return policy;
}

std::shared_ptr<const TelemetryEndpointPolicy> TelemetryEndpointPolicy::Default() {
    std::lock_guard lock(g_DefaultMutex);
    if (g_Installed) return g_Installed;
    // Loading under the lock makes concurrent first callers share one read. A failed load is
    // cached too, so the file is not tried again.
    if (!g_Shipped) g_Shipped = LoadShipped();
    return g_Shipped;
}

void TelemetryEndpointPolicy::SetDefault(std::shared_ptr<const TelemetryEndpointPolicy> _policy) {
    std::lock_guard lock(g_DefaultMutex);
    g_Installed = std::move(_policy);
}

}  // namespace Nuvio::Sdk::OpenTelemetry
