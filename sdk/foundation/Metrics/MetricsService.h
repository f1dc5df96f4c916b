#pragma once

#include <memory>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Metrics/IMetricsOutput.h"

namespace Nuvio::Sdk::Metrics {

namespace detail {
struct MetricsServiceState;
}

// Labels, filters per output and dispatches every recorded value to its outputs,
// synchronously on the recording thread. The output list is copied on write: a
// dispatch walks a snapshot while another thread may drop an unusable output, and an
// output found unusable receives nothing more. A failing output never reaches the
// recording code.
class MetricsService final : public IMetricRecorderFactory {
public:
    using Outputs = std::vector<std::shared_ptr<IMetricsOutput>>;

    // Keeps a copy of the list. A null logger takes the service's own category.
    explicit MetricsService(Outputs _outputs, std::shared_ptr<Logging::ILogger> _logger = nullptr);
    ~MetricsService() override;

    // Initialises each output in turn, each finishing before the next starts; outputs
    // that fail are dropped once all have been tried.
    platform::Task<void> Initialize();

    // Replaces global labels of the same names (or appends them) and hands every output
    // a copy of the whole list.
    void AddOrUpdateGlobalLabels(const MetricLabels& _labels);
    MetricLabels GlobalLabels() const;

    using IMetricRecorderFactory::CreateGauge;
    MetricRecorderPtr CreateCounter(const std::string& _metricName, const std::optional<std::string>& _unit,
                                    const MetricLabels& _labels = {}) override;
    MetricRecorderPtr CreateGauge(const std::string& _metricName, const std::optional<std::string>& _unit,
                                  const MetricLabels& _labels = {}) override;

    // The outputs still in use, in order.
    Outputs CurrentOutputs() const;

    // The start-up global labels: "app" (application identifier), "app.version"
    // (application version) and "platform" (runtime platform name).
    static MetricLabels StartupGlobalLabels();
    // The SDK start-up's metrics step: makes the service over the outputs, installs it as
    // IMetricRecorderFactory::Default and Instance, sets the start-up global labels and
    // initialises it.
    static platform::Task<std::shared_ptr<MetricsService>> Install(Outputs _outputs,
                                                                   std::shared_ptr<Logging::ILogger> _logger = nullptr);

    // The installed service (null before start-up).
    static std::shared_ptr<MetricsService> Instance();
    static void SetInstance(std::shared_ptr<MetricsService> _service);

private:
    std::shared_ptr<detail::MetricsServiceState> m_State;
};

}  // namespace Nuvio::Sdk::Metrics
