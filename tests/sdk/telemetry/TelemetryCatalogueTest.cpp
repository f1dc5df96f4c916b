#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/tasks/ManualClock.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/foundation/Logging/LoggingSystem.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Network/StaticNetworkInformation.h"
#include "sdk/telemetry/Logs/OtelLoggerOutput.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsOutput.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/telemetry/TelemetryConfigs.h"
#include "sdk/telemetry/TelemetryOutputs.h"
#include "sdk/telemetry/Traces/OpenTelemetryTracesOutput.h"
#include "support/sdk/OtelCollector.h"
#include "support/sdk/config/ConfigServiceFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::OpenTelemetry;
using namespace Nuvio::Sdk::Testing;
using namespace std::chrono_literals;
using Logging::LogLevel;
using Merge = ScriptedPatchSource::Merge;
using outpost::test::CollectorAnswer;
using outpost::test::OtelCollector;

namespace {

std::string ShippedCatalogue() {
    std::ifstream file(std::string(OUTPOST_CONTENT_DIR) + "/StreamingAssets/Nuvio/Configuration/Catalog.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TelemetryCatalogueTest : public ConfigServiceFixture {
protected:
    void SetUp() override {
        ConfigServiceFixture::SetUp();
        RegisterTelemetryConfigs();
        service = MakeService(ShippedCatalogue(), {m_Source});
        Await(service->Initialize());
        policy->AllowLoopback = true;
    }
    void TearDown() override {
        // Every exporter stops (and joins its work) before the service and collector go.
        if (metrics) metrics->Stop();
        if (logs) logs->Stop();
        if (logging) logging->Shutdown();
        ConfigServiceFixture::TearDown();
    }
    void Patch(uint64_t version, std::vector<Merge> merges) {
        m_Source->SetPatch(version, merges);
        RequestAndWait(service);
    }
    // Lets the export loop's wait run out once it is waiting.
    void NextCycle(std::chrono::milliseconds interval) {
        ASSERT_TRUE(outpost::test::PumpUntil([this] { return clock->PendingTimers() > 0; }));
        clock->Advance(interval);
    }
    std::shared_ptr<OpenTelemetryMetricsOutput> MakeMetrics() {
        OpenTelemetryMetricsOutput::Options options;
        options.Clock = clock;
        options.EndpointPolicy = policy;
        metrics = std::make_shared<OpenTelemetryMetricsOutput>(service->GetHandle<OpenTelemetryMetricsConfig>(), m_Logger,
                                                               network, options);
        return metrics;
    }
    std::shared_ptr<OtelLoggerOutput> MakeLogs() {
        OtelLoggerOutput::Options options;
        options.EndpointPolicy = policy;
        logs = std::make_shared<OtelLoggerOutput>(service->GetHandle<OtelLoggerConfig>(), exporterLogger, network, options);
        return logs;
    }

    OtelCollector collector;
    std::shared_ptr<ConfigService> service;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<TelemetryEndpointPolicy> policy = std::make_shared<TelemetryEndpointPolicy>();
    std::shared_ptr<Foundation::StaticNetworkInformation> network = std::make_shared<Foundation::StaticNetworkInformation>(true);
    std::shared_ptr<RecordingLogger> exporterLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<OpenTelemetryMetricsOutput> metrics;
    std::shared_ptr<OtelLoggerOutput> logs;
    std::shared_ptr<Logging::LoggingSystem> logging;
};

TEST_F(TelemetryCatalogueTest, TheShippedCatalogueKeepsEveryExporterOff) {
    auto metricsConfig = service->GetHandle<OpenTelemetryMetricsConfig>()->Config();
    EXPECT_FALSE(metricsConfig->RecordMetrics);
    EXPECT_EQ(metricsConfig->Endpoint, "");
    EXPECT_FALSE(metricsConfig->FilterRuleset.DefaultRule.Allowed);
    EXPECT_FLOAT_EQ(metricsConfig->DispatchInterval, 2.0f);
    auto logConfig = service->GetHandle<OtelLoggerConfig>()->Config();
    EXPECT_FALSE(logConfig->RecordLogs);
    EXPECT_EQ(logConfig->MinimumLogLevel, LogLevel::Error);
    EXPECT_EQ(logConfig->MaxLogsCount, 10);
    EXPECT_EQ(logConfig->AppName, "outpost");
    auto traceConfig = service->GetHandle<Traces::OpenTelemetryTracesConfig>()->Config();
    EXPECT_FALSE(traceConfig->Enabled);
    EXPECT_EQ(traceConfig->MaxSpanQueueSize, 2048);
    EXPECT_TRUE(TelemetryEndpointPolicy::FromCatalog(nlohmann::ordered_json::parse(ShippedCatalogue())).AllowedHosts.empty());
    EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(TelemetryCatalogueTest, MetricsTurnedOnByAPatchReachTheCollector) {
    auto output = MakeMetrics();
    Metrics::MetricsService metricsService({output}, m_Logger);
    Await(metricsService.Initialize());
    metricsService.AddOrUpdateGlobalLabels({Metrics::MetricLabel::Make("app", "outpost")});
    auto fps = metricsService.CreateGauge("game.fps", std::string("1/s"), {Metrics::MetricLabel::Make("scene", "Game")});
    auto kills = metricsService.CreateCounter("game.kills", std::string("1"));
    fps->Record(30);  // blocked by the shipped filter: never reaches the exporter

    Patch(1, {{"opentelemetry-metrics-config", "",
               Json{{"RecordMetrics", true},
                    {"Endpoint", collector.Url("/v1/metrics")},
                    {"DispatchInterval", 0.5},
                    {"Credentials", {{"$type", "Nuvio.Sdk.Foundation.BasicHttpAuthentication, Nuvio.Sdk"},
                                     {"Username", "ingest"},
                                     {"Password", "write-only"}}},
                    {"FilterRuleset", {{"DefaultRule", {{"Allowed", true}}}}}}}});
    const auto before = std::chrono::system_clock::now();
    fps->Record(59.987);
    kills->Record(3, {Metrics::MetricLabel::Make("enemy", "drone")});
    NextCycle(2000ms);  // the wait under way began under the shipped 2 s
    ASSERT_TRUE(collector.WaitForRequests(1));

    const auto request = collector.LastRequest();
    EXPECT_EQ(request.Authorization(), "Basic aW5nZXN0OndyaXRlLW9ubHk=");
    const auto body = nlohmann::json::parse(request.body);
    const auto& resource = body["resourceMetrics"][0];
    EXPECT_EQ(resource["resource"]["attributes"][0]["key"], "app");
    const auto& list = resource["scopeMetrics"][0]["metrics"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "game.fps");
    EXPECT_EQ(list[0]["unit"], "1/s");
    const auto& point = list[0]["gauge"]["dataPoints"][0];
    ASSERT_EQ(list[0]["gauge"]["dataPoints"].size(), 1u);
    EXPECT_EQ(point["asDouble"], 59.99);
    EXPECT_EQ(point["attributes"][0]["value"]["stringValue"], "Game");
    const uint64_t time = point["timeUnixNano"];
    EXPECT_EQ(time % 100, 0u);
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
    EXPECT_GE(time + 100, static_cast<uint64_t>(since));
    EXPECT_EQ(list[1]["name"], "game.kills");
    EXPECT_EQ(list[1]["sum"]["aggregationTemporality"], 1);
    EXPECT_EQ(list[1]["sum"]["dataPoints"][0]["attributes"][0]["value"]["stringValue"], "drone");
    for (const auto& entry : m_Logger->Entries()) EXPECT_EQ(entry.message.find("write-only"), std::string::npos);
}

TEST_F(TelemetryCatalogueTest, AFailingCollectorIsLoggedAndTheLoopGoesOn) {
    collector.Script({CollectorAnswer::Status(500), CollectorAnswer::Ok()});
    auto output = MakeMetrics();
    Metrics::MetricsService metricsService({output}, m_Logger);
    Await(metricsService.Initialize());
    auto gauge = metricsService.CreateGauge("g", std::string("s"));
    Patch(1, {{"opentelemetry-metrics-config", "",
               Json{{"RecordMetrics", true}, {"Endpoint", collector.Url()}, {"DispatchInterval", 1},
                    {"FilterRuleset", {{"DefaultRule", {{"Allowed", true}}}}}}}});
    gauge->Record(1);
    NextCycle(2000ms);  // the wait under way began under the shipped 2 s
    ASSERT_TRUE(collector.WaitForRequests(1));
    ASSERT_TRUE(outpost::test::PumpUntil([this] { return ErrorCount("HTTP request exception when sinking metrics.") == 1; }));
    gauge->Record(2);
    NextCycle(1000ms);
    ASSERT_TRUE(collector.WaitForRequests(2));
    EXPECT_EQ(nlohmann::json::parse(collector.LastRequest().body)["resourceMetrics"][0]["scopeMetrics"][0]["metrics"][0]
                  ["gauge"]["dataPoints"][0]["asDouble"],
              2);
    EXPECT_EQ(ErrorCount("Error sinking metrics"), 0u);
}

TEST_F(TelemetryCatalogueTest, APatchThatMovesTheEndpointOutsideTheAllowedHostsIsRefused) {
    auto output = MakeMetrics();
    Await(output->Initialize());
    output->RegisterGaugeMetricCreation(Metrics::Metric("g", std::string("s")));
    Patch(1, {{"opentelemetry-metrics-config", "",
               Json{{"RecordMetrics", true}, {"Endpoint", "https://collector.attacker.example/v1/metrics"}}}});
    output->Record(Metrics::MetricEvent(Metrics::Metric("g", std::string("s")), 1, {}));
    Await(output->RunExportCycle());
    EXPECT_EQ(collector.RequestCount(), 0u);
    EXPECT_EQ(m_Logger->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Metrics export to collector.attacker.example refused: the host is not in the allowed list."}));
}

TEST_F(TelemetryCatalogueTest, LogsAtAndAboveTheMinimumLevelReachTheCollector) {
    Logging::LoggingSystemOptions options;
    options.StartWorker = false;
    logging = std::make_shared<Logging::LoggingSystem>(options);
    logging->AddOutput(MakeLogs());
    logging->Initialize();
    auto game = logging->Create("Outpost.Game");
    game->LogError("before the patch");  // export still off
    logging->Flush();

    Patch(1, {{"opentelemetry-logger-config", "",
               Json{{"RecordLogs", true}, {"Endpoint", collector.Url("/v1/logs")}, {"MinimumLogLevel", "Warning"}}}});
    game->LogTrace("trace");
    game->LogInfo("info");
    game->LogWarning("warning");
    game->LogError("error");
    game->LogError(std::make_exception_ptr(std::runtime_error("crash")));
    logging->Flush();
    ASSERT_TRUE(collector.WaitForRequests(1));
    ASSERT_TRUE(outpost::test::PumpUntil([this] { return logs->PostsInFlight() == 0; }));
    EXPECT_EQ(collector.RequestCount(), 1u);

    const auto body = nlohmann::json::parse(collector.LastRequest().body);
    EXPECT_EQ(body["resourceLogs"][0]["resource"]["attributes"][0]["value"]["stringValue"], "outpost");
    const auto& records = body["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["severityNumber"], 13);
    EXPECT_EQ(records[0]["body"]["stringValue"], "warning");
    EXPECT_EQ(records[1]["severityNumber"], 17);
    EXPECT_EQ(records[2]["severityNumber"], 21);
    EXPECT_EQ(records[2]["body"]["stringValue"], "\nstd.runtime_error: crash");
    EXPECT_EQ(records[0]["attributes"][0]["value"]["stringValue"], "Outpost.Game");
    EXPECT_EQ(logs->SentLogsCount(), 3);
}

TEST_F(TelemetryCatalogueTest, ASlowCollectorHoldsUpNeitherRecordNorPushAndStopJoins) {
    collector.Script(CollectorAnswer::Slow(5000ms));
    auto output = MakeMetrics();
    Metrics::MetricsService metricsService({output}, m_Logger);
    Await(metricsService.Initialize());
    auto gauge = metricsService.CreateGauge("g", std::string("s"));
    Logging::LoggingSystemOptions loggingOptions;
    loggingOptions.StartWorker = false;
    logging = std::make_shared<Logging::LoggingSystem>(loggingOptions);
    logging->AddOutput(MakeLogs());
    logging->Initialize();
    Patch(1, {{"opentelemetry-metrics-config", "",
               Json{{"RecordMetrics", true}, {"Endpoint", collector.Url()}, {"DispatchInterval", 1},
                    {"FilterRuleset", {{"DefaultRule", {{"Allowed", true}}}}}}},
              {"opentelemetry-logger-config", "", Json{{"RecordLogs", true}, {"Endpoint", collector.Url("/v1/logs")}}}});
    gauge->Record(1);
    NextCycle(2000ms);
    ASSERT_TRUE(collector.WaitForRequests(1));  // the metrics POST now hangs

    auto game = logging->Create("Outpost.Game");
    for (int i = 0; i < 200; ++i) gauge->Record(i);
    game->LogError("while the collector is slow");
    logging->Flush();
    ASSERT_TRUE(collector.WaitForRequests(2));  // the log POST hangs as well
    EXPECT_EQ(logs->PostsInFlight(), 1u);

    const auto started = std::chrono::steady_clock::now();
    metrics->Stop();
    logs->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(metrics->RunningOperations(), 0u);
    EXPECT_EQ(logs->PostsInFlight(), 0u);
    EXPECT_EQ(ErrorCount("sinking"), 0u);
}

TEST_F(TelemetryCatalogueTest, TheStartUpExportersFollowTheFacadesHandles) {
    Config::SetService(service);
    auto outputs = TelemetryOutputs::Create();
    Config::SetService(nullptr);
    EXPECT_FALSE(outputs.Metrics->FilteringRuleset()->DefaultRule.Allowed);
    Patch(1, {{"opentelemetry-metrics-config", "FilterRuleset", Json{{"DefaultRule", {{"Allowed", true}}}}}});
    EXPECT_TRUE(outputs.Metrics->FilteringRuleset()->DefaultRule.Allowed);
    outputs.Stop();
    EXPECT_EQ(outputs.Metrics->RunningOperations(), 0u);
}

TEST_F(TelemetryCatalogueTest, TheTraceExporterFollowsItsHandle) {
    auto handle = service->GetHandle<Traces::OpenTelemetryTracesConfig>();
    Traces::OpenTelemetryTracesOutput::Options options;
    options.EndpointPolicy = policy;
    Traces::OpenTelemetryTracesOutput traces(handle, m_Logger, options);
    Patch(1, {{"opentelemetry-traces-config", "", Json{{"Endpoint", collector.Url("/v1/traces")}, {"DispatchIntervalSeconds", 3}}}});
    EXPECT_EQ(traces.NextDelaySeconds(), 3.0);
    traces.Enqueue({});
    Await(traces.SinkSpans());
    ASSERT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(collector.LastRequest().path, "/v1/traces");
}

}  // namespace
