#pragma once

#include "sdk/config/Catalog/ConfigIds.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::MediationMax {

// Whether the ad-load events are sent, and with what; config id "sdk-max-ad-load-event".
class AdLoadAnalyticsConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::AdLoadAnalytics;

    // The load events are sent, and the load timer runs.
    bool IsSendingAllowed = true;
    // The load-succeeded and load-failed events carry the load time and the waterfall.
    bool ShouldSendDiagnosticData = false;

    static void DescribeMembers(Configuration::MemberTable<AdLoadAnalyticsConfig>& _table);
};

// Registers the ad-mediation config types with the catalogue; calling it again changes nothing.
void RegisterAdMediationConfigs();

}  // namespace Nuvio::Sdk::MediationMax
