#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nuvio::Sdk::OpenTelemetry {

// Where the telemetry exporters may send. Their endpoints and credentials are ordinary
// configuration members that remote configuration can change, so an endpoint is used
// only when:
//   - its scheme is https (plain http is never used, so credentials never travel in
//     clear), and its host is one of the allowed hosts (compared ignoring case); or
//   - its host is a loopback address and loopback is allowed (test builds only).
// The allowed hosts come from the catalogue file that ships with the application, never
// from patched configuration: for each telemetry config id, the host of its shipped
// "Endpoint" and the hosts of its list "AllowedHosts" (a member of the shipped file only;
// the exporters' configuration objects have no such member, so a patch cannot add one).
class TelemetryEndpointPolicy {
public:
    static constexpr const char* c_CatalogPath = "Nuvio/Configuration/Catalog.json";

    enum class Verdict {
        Allowed,
        Refused,
        // Not an absolute URI: the send itself reports it.
        NotAUri,
    };
    struct Decision {
        TelemetryEndpointPolicy::Verdict Verdict = TelemetryEndpointPolicy::Verdict::Allowed;
        std::string Host;    // empty when not a URI
        std::string Reason;  // why it was refused
    };

    std::vector<std::string> AllowedHosts;
    bool AllowLoopback = false;

    Decision Check(const std::string& _endpoint) const;

    // The allowed hosts of a catalogue's content (loopback off).
    static TelemetryEndpointPolicy FromCatalog(const nlohmann::ordered_json& _catalog);

    // The policy the exporters use when given none: the one installed, else the one of the
    // shipped catalogue file, read once through the installed file system (a missing or
    // unreadable file allows no host).
    static std::shared_ptr<const TelemetryEndpointPolicy> Default();
    // Null goes back to the shipped catalogue's policy.
    static void SetDefault(std::shared_ptr<const TelemetryEndpointPolicy> _policy);

    static bool IsLoopbackHost(const std::string& _host);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
