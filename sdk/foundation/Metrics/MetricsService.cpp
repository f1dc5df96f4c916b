/*
 * Manages the outputs and global labels of the metrics service and makes the recorders that feed
 * them. The data lives in a state object that recorders share, so they can outlast the service.
 * Code that walks the outputs skips entries whose removed flag is set, since an entry can be
 * flagged while still in the list. Install runs the start-up order: create, publish, label, then
 * initialise.
 */
#include "sdk/foundation/Metrics/MetricsService.h"

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricEventProcessingException.h"
#include "sdk/foundation/Metrics/MetricServiceRecorder.h"
#include "sdk/foundation/Metrics/MetricsServiceState.h"
#include "sdk/foundation/Metrics/MetricsOutputUnusableException.h"
#include "sdk/foundation/Reflection/TypeName.h"

namespace Nuvio::Sdk::Metrics {



namespace {
std::mutex g_instanceMutex;
std::shared_ptr<MetricsService>& InstanceSlot() {
    // Never deleted, so static destruction at exit does not release the service it holds.
    static auto* slot = new std::shared_ptr<MetricsService>();
    return *slot;
}
}  // namespace

MetricsService::MetricsService(Outputs _outputs, std::shared_ptr<Logging::ILogger> _logger)
    : m_State(std::make_shared<detail::MetricsServiceState>()) {
    m_State->logger = _logger ? std::move(_logger) : Logging::LoggerFactory::Create<MetricsService>();
    // Null outputs are left out here, which lets the later loops call entry->output unchecked.
    auto list = std::make_shared<detail::OutputList>();
    for (auto& output : _outputs)
        if (output) list->push_back(std::make_shared<detail::OutputEntry>(std::move(output)));
    m_State->outputs = std::move(list);
}

MetricsService::~MetricsService() = default;

platform::Task<void> MetricsService::Initialize() {
    auto state = m_State;  // the coroutine may outlive a caller's reference
    // Holding the snapshot keeps the entries alive while the coroutine is suspended, even if the
    // state's list is replaced meanwhile.
    auto snapshot = state->Snapshot();
    bool anyRemoved = false;
    for (const auto& entry : *snapshot) {
        if (entry->removed.load()) continue;
        std::string unusable;
        std::exception_ptr failure;
        // Kept apart from the message because what() may be empty. The exception pointer is set
        // only for unexpected errors and selects the log path below.
        bool failed = false;
        try {
            co_await entry->output->Initialize();
        } catch (const MetricsOutputUnusableException& e) {
            unusable = e.what();
            failed = true;
        } catch (...) {
            failure = std::current_exception();
            failed = true;
        }
        if (!failed) continue;
        anyRemoved = true;
        if (failure) {
            // Flagged before logging, so loops that test the flag skip this output before it
            // leaves the list.
            entry->removed.store(true);
            state->logger->LogError("Unexpected error while initializing " + detail::MetricsServiceState::NameOf(*entry) +
                                        " metric output, removing it from the list.",
                                    failure);
        } else {
            state->MarkUnusable(*entry, unusable);
        }
    }
    // The list is changed once after the loop, and only if an output failed.
    if (anyRemoved) state->DropRemoved();
}

void MetricsService::AddOrUpdateGlobalLabels(const MetricLabels& _labels) {
    MetricLabels copy;
    {
        std::lock_guard lock(m_State->mutex);
        auto& global = m_State->globalLabels;
        for (const auto& label : _labels) {
            if (!label) continue;
            // Erasing and then appending moves an updated label to the end: {app, platform}
            // updated with app becomes {platform, app}. If the call repeats a name, its last label
            // stays.
            std::erase_if(global, [&](const MetricLabelPtr& l) { return l->Name() == label->Name(); });
            global.push_back(label);
        }
        copy = global;
    }
    // Outputs are called after the lock is released, so one that calls GlobalLabels() from
    // SetGlobalLabels does not deadlock on the mutex.
    for (const auto& entry : *m_State->Snapshot()) {
        if (entry->removed.load()) continue;
        try {
            entry->output->SetGlobalLabels(copy);
        } catch (...) {
            // Any exception, the unusable one included, is only logged here: the output stays and
            // the remaining ones still get the labels.
            m_State->logger->LogError("Unexpected error while setting global labels in " +
                                          detail::MetricsServiceState::NameOf(*entry) + ".",
                                      std::current_exception());
        }
    }
}

MetricLabels MetricsService::GlobalLabels() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->globalLabels;
}

MetricRecorderPtr MetricsService::CreateCounter(const std::string& _metricName, const std::optional<std::string>& _unit,
                                                const MetricLabels& _labels) {
    Metric metric(_metricName, _unit);
    // Announced before the recorder exists, so no value can be recorded through it earlier, and
    // before the metric is moved from. The flag is true for a counter and false for a gauge.
    m_State->AnnounceCreation(metric, true);
    return std::make_shared<MetricServiceRecorder>(m_State, std::move(metric), _labels);
}

MetricRecorderPtr MetricsService::CreateGauge(const std::string& _metricName, const std::optional<std::string>& _unit,
                                              const MetricLabels& _labels) {
    Metric metric(_metricName, _unit);
    m_State->AnnounceCreation(metric, false);
    return std::make_shared<MetricServiceRecorder>(m_State, std::move(metric), _labels);
}

MetricsService::Outputs MetricsService::CurrentOutputs() const {
    Outputs result;
    for (const auto& entry : *m_State->Snapshot())
        if (!entry->removed.load()) result.push_back(entry->output);
    return result;
}

MetricLabels MetricsService::StartupGlobalLabels() {
    using Foundation::ApplicationInfo;
    return {MetricLabel::Make("app", ApplicationInfo::ApplicationIdentifier()),
            MetricLabel::Make("app.version", ApplicationInfo::ApplicationVersion()),
            MetricLabel::Make("platform", ApplicationInfo::RuntimePlatformName())};
}

platform::Task<std::shared_ptr<MetricsService>> MetricsService::Install(Outputs _outputs,
                                                                        std::shared_ptr<Logging::ILogger> _logger) {
    auto service = std::make_shared<MetricsService>(std::move(_outputs), std::move(_logger));
    // Published before the outputs are initialised, so recorders made while Initialize is
    // suspended already belong to this service.
    IMetricRecorderFactory::SetDefault(service);
    SetInstance(service);
    // Set before Initialize, so outputs have been handed the labels by the time they start up.
    service->AddOrUpdateGlobalLabels(StartupGlobalLabels());
    co_await service->Initialize();
    // Reached even when outputs fail to initialise, because Initialize drops them instead of
    // rethrowing.
    co_return service;
}

std::shared_ptr<MetricsService> MetricsService::Instance() {
    std::lock_guard lock(g_instanceMutex);
    return InstanceSlot();
}

// Null clears the instance. The default recorder factory is a separate slot and stays as it is.
void MetricsService::SetInstance(std::shared_ptr<MetricsService> _service) {
    std::lock_guard lock(g_instanceMutex);
    InstanceSlot() = std::move(_service);
}

}  // namespace Nuvio::Sdk::Metrics
