#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tasks/IClock.h"
#include "sdk/foundation/Logging/ILogOutput.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Network/INetworkInformation.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/telemetry/ConfigHandleBinding.h"
#include "sdk/telemetry/ConfigReader.h"
#include "sdk/telemetry/Logs/OtelLoggerConfig.h"
#include "sdk/telemetry/TelemetryEndpointPolicy.h"

namespace Nuvio::Sdk::OpenTelemetry {

struct LogsData;

// The log exporter: an output of the logging system. Each batch the logging system
// pushes (every 100 ms, on its worker thread) becomes one OTLP-style JSON payload of the
// entries at or above the configured level, posted without waiting for the answer; at
// most `MaxLogsCount` records leave per run of the application. The exporter's own
// entries (category OwnCategory) are never exported, so its error lines cannot feed
// themselves.
//
// Every POST is an operation of its own that owns its payload; Stop cancels those still
// running and waits for them.
class OtelLoggerOutput final : public Logging::ILogOutput {
public:
    static constexpr const char* OwnCategory = "Nuvio.Sdk.OpenTelemetry.OtelLoggerOutput";

    struct Options {
        // Time-out of one POST.
        platform::Duration SinkTimeout = std::chrono::seconds(5);
        // Where payloads may go (null: TelemetryEndpointPolicy::Default()).
        std::shared_ptr<const TelemetryEndpointPolicy> EndpointPolicy;
    };

    using ConfigHandle = std::shared_ptr<Configuration::IConfigHandle<OtelLoggerConfig>>;

    // Over the live handle of "opentelemetry-logger-config", adopting every update at
    // once; its own logger (category OwnCategory) and the installed network information.
    explicit OtelLoggerOutput(ConfigHandle _configHandle);
    OtelLoggerOutput(ConfigHandle _configHandle, std::shared_ptr<Logging::ILogger> _logger,
                     std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options);
    // Over any source of the configuration (tests, tools).
    OtelLoggerOutput(ConfigReader<OtelLoggerConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
                     std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options);
    // Stops first.
    ~OtelLoggerOutput() override;
    OtelLoggerOutput(const OtelLoggerOutput&) = delete;
    OtelLoggerOutput& operator=(const OtelLoggerOutput&) = delete;

    // The first call starts exporting (with a fresh count); later calls do nothing.
    void Initialize() override;
    // Exports one batch; returns without waiting for the POST.
    void Push(const std::vector<Logging::LogMessage>& _messages) override;

    // The payload of a batch under a configuration: the entries kept by the level and
    // own-category filters, each as a record. Null when no entry is kept.
    static std::unique_ptr<LogsData> BuildPayload(const std::vector<Logging::LogMessage>& _messages,
                                                  const OtelLoggerConfig& _config);

    // Records counted against MaxLogsCount since Initialize.
    int64_t SentLogsCount() const;
    // POSTs still running.
    size_t PostsInFlight() const;
    // Cancels the POSTs still running and waits until they have ended; later batches are
    // dropped.
    void Stop();

    struct State;

private:
    void Setup(ConfigReader<OtelLoggerConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
               std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options);

    ConfigHandleBinding<OtelLoggerConfig> m_Binding;
    std::shared_ptr<State> m_State;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
