/*
 * Ties the two ad-load analytics switches to their names in the configuration data and registers
 * the type with the catalogue. A new switch needs its own Field line here.
 */
#include "sdk/ads/Analytics/AdLoadAnalyticsConfig.h"

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::MediationMax {

void AdLoadAnalyticsConfig::DescribeMembers(Configuration::MemberTable<AdLoadAnalyticsConfig>& _table) {
    _table.Field("IsSendingAllowed", &AdLoadAnalyticsConfig::IsSendingAllowed);
    _table.Field("ShouldSendDiagnosticData", &AdLoadAnalyticsConfig::ShouldSendDiagnosticData);
}

void RegisterAdMediationConfigs() { Configuration::ConfigInfo::Register<AdLoadAnalyticsConfig>(); }

}  // namespace Nuvio::Sdk::MediationMax
