#include <gtest/gtest.h>

#include "sdk/telemetry/TelemetryEndpointPolicy.h"

using Nuvio::Sdk::OpenTelemetry::TelemetryEndpointPolicy;
using Verdict = TelemetryEndpointPolicy::Verdict;

namespace {

TEST(TelemetryEndpointPolicy, AllowsOnlyHttpsToTheAllowedHostsAndLoopbackWhenAllowed) {
    TelemetryEndpointPolicy production;
    production.AllowedHosts = {"collector.example.com"};
    TelemetryEndpointPolicy tests = production;
    tests.AllowLoopback = true;

    struct Case {
        const char* endpoint;
        Verdict production;
        Verdict tests;
    };
    const Case cases[] = {
        {"https://collector.example.com/v1/metrics", Verdict::Allowed, Verdict::Allowed},
        {"https://COLLECTOR.example.com:8443/v1/logs", Verdict::Allowed, Verdict::Allowed},
        {"http://collector.example.com/v1/metrics", Verdict::Refused, Verdict::Refused},
        {"https://elsewhere.example.net/v1/metrics", Verdict::Refused, Verdict::Refused},
        {"https://collector.example.com.evil.net/", Verdict::Refused, Verdict::Refused},
        {"http://127.0.0.1:4318/v1/metrics", Verdict::Refused, Verdict::Allowed},
        {"http://localhost/v1/metrics", Verdict::Refused, Verdict::Allowed},
        {"http://[::1]:80/", Verdict::Refused, Verdict::Allowed},
        {"ftp://collector.example.com/", Verdict::Refused, Verdict::Refused},
        {"", Verdict::NotAUri, Verdict::NotAUri},
        {"not a url", Verdict::NotAUri, Verdict::NotAUri},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(production.Check(c.endpoint).Verdict, c.production) << c.endpoint;
        EXPECT_EQ(tests.Check(c.endpoint).Verdict, c.tests) << c.endpoint;
    }
    EXPECT_EQ(production.Check("https://elsewhere.example.net/x").Host, "elsewhere.example.net");
}

TEST(TelemetryEndpointPolicy, TheShippedCatalogueGivesItsTelemetryHostsAndTheirListsOnly) {
    const auto catalog = nlohmann::ordered_json::parse(R"({
        "opentelemetry-metrics-config": {"Endpoint": "https://metrics.example.com/v1/metrics"},
        "opentelemetry-logger-config": {"Endpoint": "", "AllowedHosts": ["logs.example.com", 3, "METRICS.example.com"]},
        "opentelemetry-traces-config": {"Endpoint": 5, "AllowedHosts": "traces.example.com"},
        "other": {"Endpoint": "https://other.example.com/", "AllowedHosts": ["other.example.com"]}
    })");
    const auto policy = TelemetryEndpointPolicy::FromCatalog(catalog);
    EXPECT_EQ(policy.AllowedHosts, (std::vector<std::string>{"metrics.example.com", "logs.example.com"}));
    EXPECT_FALSE(policy.AllowLoopback);
    EXPECT_TRUE(TelemetryEndpointPolicy::FromCatalog(nlohmann::ordered_json::array()).AllowedHosts.empty());
}

}  // namespace
