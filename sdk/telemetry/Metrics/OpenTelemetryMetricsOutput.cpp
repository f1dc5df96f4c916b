/*
 * Moves events from the queue to the endpoint through one shared State. Record pushes into the
 * queue; Batch, run by an export cycle or a label change, drains it into the data points of
 * registered metrics, and the payload lists those same metric objects rather than copies.
 * ExportCycle sends payloads closed by label changes before the current one and clears its points.
 * Registry, payloads and data points belong to whoever holds the semaphore, while labels and
 * warning notes have mutexes of their own. Each detached coroutine holds the State by shared
 * pointer, so it can outlive the output object.
 */
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsOutput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/tasks/AsyncSemaphore.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/Delay.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/telemetry/Metrics/ShardedDropOldestQueue.h"
#include "sdk/telemetry/Metrics/MetricsData.h"
#include "sdk/telemetry/OtelHttp.h"
#include "sdk/telemetry/OtelTime.h"
#include "sdk/telemetry/WorkTracker.h"

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

enum class MetricKind { Gauge, Counter };

using Config = OpenTelemetryMetricsConfig;
using ConfigPtr = std::shared_ptr<const Config>;

// Longest time that Stop, and through it the destructor, blocks the calling thread. Work still
// running after that goes on with its own reference to the State.
constexpr std::chrono::seconds c_StopLimit{10};

// Short form for the warning text: 0 gives "0" and -1.5 gives "-1.5", where std::to_string would
// pad with zeros.
std::string FormatSeconds(float _value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(_value));
    return buffer;
}

}  // namespace

struct OpenTelemetryMetricsOutput::State {
    State(ConfigReader<Config> _config, std::shared_ptr<Logging::ILogger> _logger,
          std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options)
        : config(std::move(_config)),
          logger(std::move(_logger)),
          networkInfo(std::move(_networkInfo)),
          sinkTimeout(_options.SinkTimeout),
          collectedEvents(_options.MaxQueuedEvents),
          clock(std::move(_options.Clock)),
          pool(_options.Pool ? _options.Pool : &platform::ThreadPool::Default()),
          policy(_options.EndpointPolicy ? std::move(_options.EndpointPolicy) : TelemetryEndpointPolicy::Default()),
          time(_options.Time ? std::move(_options.Time) : Foundation::ITime::Default()),
          droppedMetric(std::make_shared<SumMetric>(c_DroppedEventsMetric, std::string(c_DroppedEventsUnit))) {}

    ConfigReader<Config> config;
    std::shared_ptr<Logging::ILogger> logger;
    std::shared_ptr<Foundation::INetworkInformation> networkInfo;
    platform::Duration sinkTimeout;
    ShardedDropOldestQueue<Metrics::MetricEvent> collectedEvents;
    platform::AsyncSemaphore semaphore{1};
    platform::CancellationTokenSource sinkCts;
    std::atomic<bool> initialized{false};
    std::shared_ptr<platform::IClock> clock;
    platform::ThreadPool* pool;
    std::shared_ptr<const TelemetryEndpointPolicy> policy;
    std::shared_ptr<Foundation::ITime> time;
    WorkTracker work;

    // Touched only while holding the semaphore.
    std::vector<std::shared_ptr<Metric>> metrics;
    std::shared_ptr<SumMetric> droppedMetric;
    // Payloads closed by a label change, oldest first, each still carrying its old labels until
    // the next cycle sends it.
    std::deque<std::shared_ptr<MetricsData>> pendingMetricsData;
    std::shared_ptr<MetricsData> metricsData;
    // The one scope inside metricsData, shared with it: filling this list fills the payload. Both
    // are replaced together in BuildFreshPayload.
    std::shared_ptr<ScopeMetrics> scopeMetrics;

    // Kept apart from the semaphore so that reading or setting labels never waits for a POST.
    mutable std::mutex labelsMutex;
    Metrics::MetricLabels globalLabels;

    // Guards the two notes below, because Permits and NextWait run without the semaphore and a
    // cycle started by hand can overlap the loop.
    std::mutex noticeMutex;
    std::string refusedEndpoint;
    std::optional<float> clampedInterval;

    // The returned pointer keeps one configuration alive and unchanged for its holder, even across
    // a suspension. Without a reader or a value the defaults apply, which leave export off.
    ConfigPtr Current() const {
        ConfigPtr current = config ? config() : nullptr;
        if (current) return current;
        static const ConfigPtr defaults = std::make_shared<const Config>();
        return defaults;
    }

    Metrics::MetricLabels Labels() const {
        std::lock_guard lock(labelsMutex);
        return globalLabels;
    }

    // Runs a detached operation, counted until it ends; a failure other than a
    // cancellation is logged with its message.
    void Track(const std::shared_ptr<State>& _self, platform::Task<void> _task) {
        // The caller must have called work.Begin() first, as the callback ends that count. It
        // keeps only a raw pointer to the task state, since a shared one stored in that same state
        // would make it own itself.
        auto* raw = _task.StatePtr().get();
        _task.StatePtr()->OnDone([_self, raw] {
            if (raw->IsFaulted()) {
                const std::exception_ptr error = raw->Exception();
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    _self->logger->LogError(e.what());
                } catch (...) {
                    _self->logger->LogError("Unknown error in the metrics exporter.");
                }
            }
            // Comes after the logging, so Stop does not see the work as idle while a failure is
            // still being reported.
            _self->work.End();
        });
    }

    void BuildFreshPayload() { BuildFreshPayload(Labels()); }
    void BuildFreshPayload(Metrics::MetricLabels _labels) {
        // Makes new objects instead of clearing the old ones, which a pending payload may still
        // hold.
        metricsData = std::make_shared<MetricsData>();
        ResourceMetrics resource;
        resource.Resource.Attributes = std::move(_labels);
        scopeMetrics = std::make_shared<ScopeMetrics>();
        resource.ScopeMetrics.push_back(scopeMetrics);
        metricsData->ResourceMetrics.push_back(std::move(resource));
    }

    // Compares names only; the entry registered first wins, whatever its unit.
    Metric* FindByName(const std::string& _name) const {
        for (const auto& metric : metrics) {
            if (metric->Name() == _name) return metric.get();
        }
        return nullptr;
    }

    void Batch() {
        // The list still names the metrics of the previous batch; without this they would be
        // listed twice. The caller must hold the semaphore and have built a payload.
        scopeMetrics->Metrics.clear();
        // At most one queue's worth per batch, so that busy recorders cannot keep a
        // batch going for ever.
        std::vector<Metric*> touched;
        collectedEvents.Drain(collectedEvents.Capacity(), [&](Metrics::MetricEvent&& _event) {
            Metric* entry = FindByName(_event.Metric().Name());
            // An event whose metric is not registered by now is discarded, and the dropped-events
            // count does not include it.
            if (!entry) return;
            MetricDataPoint point;
            point.Attributes = _event.Labels();
            point.AsDouble = _event.Value();
            point.TimeUnixNano = UnixNanos(_event.RecordTimeUtc());
            // Notes an entry at its first point only, so three events for one metric lead to a
            // single sort below.
            if (entry->DataPoints().empty()) touched.push_back(entry);
            entry->DataPoints().push_back(std::move(point));
        });
        // Shards are drained one after the other; the points of each metric go out in
        // the order they were recorded.
        if (collectedEvents.ShardCount() > 1) {
            for (Metric* entry : touched) {
                // With times 10 and 30 in one shard and 20 in the next, the drain yields 10, 30,
                // 20 and the sort 10, 20, 30. Being stable, it keeps equal times in drain order.
                std::stable_sort(entry->DataPoints().begin(), entry->DataPoints().end(),
                                 [](const MetricDataPoint& _a, const MetricDataPoint& _b) {
                                     return _a.TimeUnixNano < _b.TimeUnixNano;
                                 });
            }
        }
        // Seven lost events become one point with the value 7, stamped with the present time
        // because the events themselves are gone.
        if (const uint64_t dropped = collectedEvents.TakeDropped(); dropped > 0) {
            MetricDataPoint point;
            point.AsDouble = static_cast<double>(dropped);
            point.TimeUnixNano = UnixNanos(time->UtcNow());
            droppedMetric->DataPoints().push_back(std::move(point));
        }
        // Metrics without points stay registered but are left out of the payload. The pointers are
        // shared, so clearing a metric's points later empties it in the payload too.
        for (const auto& metric : metrics) {
            if (!metric->DataPoints().empty()) scopeMetrics->Metrics.push_back(metric);
        }
        if (!droppedMetric->DataPoints().empty()) scopeMetrics->Metrics.push_back(droppedMetric);
    }

    void ClearDataPoints() {
        for (const auto& metric : metrics) metric->DataPoints().clear();
        droppedMetric->DataPoints().clear();
    }

    // False (with one warning per refused endpoint) when the policy refuses the endpoint.
    bool Permits(const Config& _config) {
        const auto decision = policy->Check(_config.Endpoint);
        std::lock_guard lock(noticeMutex);
        if (decision.Verdict != TelemetryEndpointPolicy::Verdict::Refused) {
            // Forgetting the endpoint once export is permitted makes a later refusal of the same
            // endpoint warn again; repeated refusals in a row warn once.
            refusedEndpoint.clear();
            return true;
        }
        if (refusedEndpoint != _config.Endpoint) {
            refusedEndpoint = _config.Endpoint;
            logger->LogWarning("Metrics export to " + decision.Host + " refused: " + decision.Reason + ".");
        }
        return false;
    }

    platform::Duration NextWait(float _interval) {
        // Written as a negation so that NaN, which fails every comparison, is caught as well.
        if (!(_interval > 0.0f)) {
            std::lock_guard lock(noticeMutex);
            // Warns once per run of the same bad value. NaN does not equal itself, so it needs the
            // isnan test, or it would warn before every cycle.
            if (!clampedInterval || !(*clampedInterval == _interval || (std::isnan(_interval) && std::isnan(*clampedInterval)))) {
                clampedInterval = _interval;
                logger->LogWarning("DispatchInterval " + FormatSeconds(_interval) +
                                   " is not positive; waiting 1 s between metrics exports.");
            }
        }
        return DispatchWait(_interval);
    }
};

namespace {

using StatePtr = std::shared_ptr<OpenTelemetryMetricsOutput::State>;

// Takes the metric by value, because the coroutine may still be waiting for the semaphore when the
// caller's reference is gone.
platform::Task<void> Register(StatePtr _s, Metrics::Metric _metric, MetricKind _kind) {
    co_await _s->semaphore.WaitAsync().ConfigureAwait(false);
    // Gives the slot back on every way out, the early return and the exception included.
    platform::AsyncSemaphore::Releaser release(_s->semaphore);
    for (const auto& existing : _s->metrics) {
        if (existing->Name() != _metric.Name() || existing->Unit() != _metric.Unit()) continue;
        const bool isGauge = dynamic_cast<const GaugeMetric*>(existing.get()) != nullptr;
        // Registering the same name, unit and kind again changes nothing and keeps the points
        // already gathered. A different kind throws; Track logs that, and the code that registered
        // the metric does not see it.
        if (isGauge == (_kind == MetricKind::Gauge)) co_return;
        throw std::logic_error("Metric already exists with different type.");
    }
    if (_kind == MetricKind::Gauge) {
        _s->metrics.push_back(std::make_shared<GaugeMetric>(_metric.Name(), _metric.Unit()));
    } else {
        _s->metrics.push_back(std::make_shared<SumMetric>(_metric.Name(), _metric.Unit()));
    }
}

// `_previous`: the labels before the change, under which the events gathered so far were
// recorded.
platform::Task<void> ChangeLabels(StatePtr _s, Metrics::MetricLabels _previous) {
    co_await _s->semaphore.WaitAsync().ConfigureAwait(false);
    platform::AsyncSemaphore::Releaser release(_s->semaphore);
    // Before Initialize, its first payload picks the stored labels up.
    if (!_s->initialized.load()) co_return;
    // Initialize sets its flag before the first payload exists, so a label change can get here
    // first. The payload then has to start with the old labels, as the queued events belong to
    // them.
    if (!_s->metricsData) _s->BuildFreshPayload(std::move(_previous));
    // The order matters: the queue is emptied into the old payload, that payload is set aside, and
    // only then does a new one start with the stored labels.
    _s->Batch();
    _s->pendingMetricsData.push_back(_s->metricsData);
    _s->BuildFreshPayload();
    // The payload set aside shares these metric objects. Without new ones, later events would be
    // added to it under the old labels, and the next clearing of points would empty it.
    for (auto& metric : _s->metrics) metric = metric->CloneWithoutDataPoints();
    _s->droppedMetric = std::static_pointer_cast<SumMetric>(_s->droppedMetric->CloneWithoutDataPoints());
}

// A send never retries and never puts data back; only a cancellation reaches the caller.
platform::Task<void> Send(StatePtr _s, std::string _body, ConfigPtr _config, platform::CancellationToken _token) {
    std::exception_ptr failure;
    try {
        co_await OtelHttp::PostJson(_config->Endpoint, _config->Credentials, std::move(_body), _s->sinkTimeout,
                                    _token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // A failed POST must not end the export loop, so ordinary failures stop here: an unreached
    // endpoint passes without a log entry, the others are logged. Cancellation is passed on so
    // that the loop can end.
    switch (OtelHttp::Classify(failure)) {
        case OtelHttp::Failure::Unreached: break;
        case OtelHttp::Failure::Request:
            _s->logger->LogError("HTTP request exception when sinking metrics.", failure);
            break;
        case OtelHttp::Failure::Cancellation: std::rethrow_exception(failure);
        case OtelHttp::Failure::Other: _s->logger->LogError("Exception sinking metrics.", failure); break;
    }
}

// Clears the points when the cycle ends, even if a cancellation is thrown out of the send.
// Otherwise the next batch would add to points that were already handed over.
struct DataPointClearer {
    OpenTelemetryMetricsOutput::State& state;
    ~DataPointClearer() { state.ClearDataPoints(); }
};

platform::Task<void> ExportCycle(StatePtr _s, platform::CancellationToken _token) {
    // One configuration serves the whole cycle, so endpoint and credentials match even if an
    // update arrives during a POST. The checks come before the batch, which leaves the events in
    // the queue when export cannot go ahead.
    ConfigPtr config = _s->Current();
    if (!config->RecordMetrics || !_s->networkInfo->IsNetworkReachable()) co_return;
    if (!_s->Permits(*config)) co_return;

    co_await _s->semaphore.WaitAsync();
    platform::AsyncSemaphore::Releaser release(_s->semaphore);
    // A cancellation may have arrived during the wait for the slot; stopping here leaves the queue
    // untouched.
    _token.ThrowIfCancellationRequested();
    if (!_s->metricsData) _s->BuildFreshPayload();
    _s->Batch();

    while (!_s->pendingMetricsData.empty()) {
        // Taken off the list before the send, so a payload is tried once, whatever the outcome.
        std::shared_ptr<MetricsData> payload = std::move(_s->pendingMetricsData.front());
        _s->pendingMetricsData.pop_front();
        const size_t count = payload->MetricCount();
        // A label change with no events before it leaves an empty payload, which is not worth a
        // POST.
        if (count == 0) continue;
        _s->logger->LogTrace("Sinking " + std::to_string(count) + " metric(s)");
        co_await Send(_s, payload->ToJson(), config, _token);
    }

    if (_s->scopeMetrics->Metrics.empty()) {
        _s->logger->LogTrace("No metrics to sink");
        co_return;
    }
    // Declared after the releaser and so destroyed before it: the points are cleared while the
    // semaphore is still held.
    DataPointClearer clear{*_s};
    _s->logger->LogTrace("Sinking " + std::to_string(_s->metricsData->MetricCount()) + " metric(s)");
    co_await Send(_s, _s->metricsData->ToJson(), config, _token);
}

// Receives the wait that Initialize already started, which keeps its place in the queue and makes
// this coroutine responsible for releasing the slot. A payload built by someone else in the
// meantime is kept.
platform::Task<void> BuildPayloadWhenGranted(StatePtr _s, platform::Task<void> _slot) {
    co_await _slot.ConfigureAwait(false);
    platform::AsyncSemaphore::Releaser release(_s->semaphore);
    if (!_s->metricsData) _s->BuildFreshPayload();
}

platform::Task<void> ExportLoop(StatePtr _s, platform::CancellationToken _token) {
    // Leaves the caller's thread first, so Initialize does not run the loop itself.
    co_await _s->pool->Schedule();
    std::exception_ptr failure;
    try {
        while (_s->initialized.load()) {
            // The wait comes before the cycle, so the first export happens one interval after the
            // start. The interval is read anew each round.
            co_await platform::Delay(_s->NextWait(_s->Current()->DispatchInterval), _token, _s->clock);
            co_await ExportCycle(_s, _token);
        }
    } catch (...) {
        // The try block encloses the whole loop, so an exception that gets this far ends it:
        // silently for a cancellation, with a log entry otherwise.
        failure = std::current_exception();
    }
    if (failure && OtelHttp::Classify(failure) != OtelHttp::Failure::Cancellation)
        _s->logger->LogError("Error sinking metrics", failure);
}

}  // namespace

OpenTelemetryMetricsOutput::OpenTelemetryMetricsOutput(ConfigHandle _configHandle)
    : OpenTelemetryMetricsOutput(std::move(_configHandle), Logging::LoggerFactory::Create<OpenTelemetryMetricsOutput>(),
                                 Foundation::INetworkInformation::Default(), Options{}) {}

// m_Binding is declared before m_State and therefore constructed first, which the call to Reader()
// relies on.
OpenTelemetryMetricsOutput::OpenTelemetryMetricsOutput(ConfigHandle _configHandle,
                                                       std::shared_ptr<Logging::ILogger> _logger,
                                                       std::shared_ptr<Foundation::INetworkInformation> _networkInfo,
                                                       Options _options)
    : m_Binding(std::move(_configHandle)),
      m_State(std::make_shared<State>(m_Binding.Reader(), std::move(_logger), std::move(_networkInfo),
                                      std::move(_options))) {}

OpenTelemetryMetricsOutput::OpenTelemetryMetricsOutput(ConfigReader<OpenTelemetryMetricsConfig> _config,
                                                       std::shared_ptr<Logging::ILogger> _logger,
                                                       std::shared_ptr<Foundation::INetworkInformation> _networkInfo,
                                                       Options _options)
    : m_State(std::make_shared<State>(std::move(_config), std::move(_logger), std::move(_networkInfo),
                                      std::move(_options))) {}

OpenTelemetryMetricsOutput::~OpenTelemetryMetricsOutput() { Stop(); }

std::shared_ptr<const Metrics::FilterRuleset> OpenTelemetryMetricsOutput::FilteringRuleset() const {
    ConfigPtr config = m_State->Current();
    // Points at the ruleset but shares ownership of the whole configuration, so the ruleset stays
    // valid after an update replaces that configuration.
    return std::shared_ptr<const Metrics::FilterRuleset>(config, &config->FilterRuleset);
}

void OpenTelemetryMetricsOutput::SetGlobalLabels(Metrics::MetricLabels _labels) {
    Metrics::MetricLabels previous;
    {
        std::lock_guard lock(m_State->labelsMutex);
        // Swapping under the lock gives each of several concurrent calls exactly the labels it
        // replaced.
        previous = std::exchange(m_State->globalLabels, std::move(_labels));
    }
    // Counted before the coroutine is created, since it may already have finished when Track
    // attaches its callback.
    m_State->work.Begin();
    m_State->Track(m_State, ChangeLabels(m_State, std::move(previous)));
}

Metrics::MetricLabels OpenTelemetryMetricsOutput::GlobalLabels() const { return m_State->Labels(); }

platform::Task<void> OpenTelemetryMetricsOutput::Initialize() {
    bool expected = false;
    // Only one of several concurrent callers wins this exchange, so a single loop is started.
    if (m_State->initialized.compare_exchange_strong(expected, true)) {
        // The first payload, at once unless a registration or label change holds the
        // semaphore right now (it is then built as soon as they are done).
        if (platform::Task<void> slot = m_State->semaphore.WaitAsync(); slot.IsCompleted()) {
            platform::AsyncSemaphore::Releaser release(m_State->semaphore);
            if (!m_State->metricsData) m_State->BuildFreshPayload();
        } else {
            m_State->work.Begin();
            m_State->Track(m_State, BuildPayloadWhenGranted(m_State, std::move(slot)));
        }
        m_State->work.Begin();
        m_State->Track(m_State, ExportLoop(m_State, m_State->sinkCts.Token()));
    }
    return platform::Task<void>::CompletedTask();
}

void OpenTelemetryMetricsOutput::RegisterGaugeMetricCreation(const Metrics::Metric& _metric) {
    m_State->work.Begin();
    m_State->Track(m_State, Register(m_State, _metric, MetricKind::Gauge));
}

void OpenTelemetryMetricsOutput::RegisterCounterMetricCreation(const Metrics::Metric& _metric) {
    m_State->work.Begin();
    m_State->Track(m_State, Register(m_State, _metric, MetricKind::Counter));
}

// The metric is looked up at the next batch, not here, so an event may be recorded while its
// registration still waits for the semaphore.
void OpenTelemetryMetricsOutput::Record(const Metrics::MetricEvent& _event) { m_State->collectedEvents.Push(_event); }

platform::Task<void> OpenTelemetryMetricsOutput::RunExportCycle() {
    if (!m_State->initialized.load()) return platform::Task<void>::CompletedTask();
    // Not tracked like the loop: a cancellation or error reaches the caller through the returned
    // task.
    return ExportCycle(m_State, m_State->sinkCts.Token());
}

void OpenTelemetryMetricsOutput::Stop() {
    // Cancelling first ends the loop's wait or POST early; otherwise the wait below could last a
    // full interval.
    m_State->sinkCts.Cancel();
    if (!m_State->work.WaitIdle(c_StopLimit))
        m_State->logger->LogWarning("The metrics exporter did not stop in time; its work ends on its own.");
}

size_t OpenTelemetryMetricsOutput::RunningOperations() const { return m_State->work.Running(); }

platform::Duration OpenTelemetryMetricsOutput::DispatchWait(float _intervalSeconds) {
    double seconds = static_cast<double>(_intervalSeconds);
    // Examples: 2 stays 2 s, 0.05 becomes 0.1 s, 100000 becomes 86400 s, and 0, -3 or NaN become 1
    // s. The upper limit also keeps an infinite value away from the conversion below.
    if (!(seconds > 0.0)) {
        seconds = 1.0;
    } else if (seconds < 0.1) {
        seconds = 0.1;
    } else if (seconds > 86400.0) {
        seconds = 86400.0;
    }
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace Nuvio::Sdk::OpenTelemetry
