/*
 * Collects finished spans in a queue and posts them in batches. Enqueue appends; a dispatcher
 * started by RunDispatcherThread waits, then SinkSpans takes the whole queue, checks the endpoint,
 * posts, and either discards the batch or puts it back. The failure count that SinkSpans keeps
 * sets the length of the next wait. Everything lives in a State shared by the exporter and its
 * coroutines, and Stop cancels the running work and waits for it.
 */
#include "sdk/telemetry/Traces/OpenTelemetryTracesOutput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <random>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/Delay.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/telemetry/OtelHttp.h"
#include "sdk/telemetry/WorkTracker.h"

namespace Nuvio::Sdk::OpenTelemetry::Traces {

namespace {

using Config = OpenTelemetryTracesConfig;
using ConfigPtr = std::shared_ptr<const Config>;

// Longest time Stop waits, and so also how long destruction can block there.
constexpr std::chrono::seconds c_StopLimit{10};

}  // namespace

// Held by shared pointer in every coroutine and completion callback, so work that outlasts Stop's
// limit still has valid data after the exporter is gone.
struct OpenTelemetryTracesOutput::State {
    platform::Duration defaultTimeout;
    std::mt19937_64 jitter;
    std::shared_ptr<Logging::ILogger> logger;
    ConfigReader<Config> config;
    Metrics::MetricLabels resourceAttributes;
    // Atomic because ConsecutiveFailures may read it while a cycle is running.
    std::atomic<int32_t> consecutiveFailures{0};
    // Guards pendingSpans; it is held just to move spans, not during a POST or while logging.
    mutable std::mutex queueMutex;
    std::deque<SpanData> pendingSpans;

    std::shared_ptr<platform::IClock> clock;
    platform::ThreadPool* pool;
    std::shared_ptr<const TelemetryEndpointPolicy> policy;
    platform::CancellationTokenSource stopCts;
    WorkTracker work;
    std::mutex noticeMutex;
    // Last endpoint a warning was logged for, cleared once a check does not refuse; guarded by
    // noticeMutex.
    std::string refusedEndpoint;

    // Never returns null: without a reader or a configuration, one shared default object stands
    // in. Callers keep the pointer, so their values stay the same during an update.
    ConfigPtr Current() const {
        ConfigPtr current = config ? config() : nullptr;
        if (current) return current;
        static const ConfigPtr defaults = std::make_shared<const Config>();
        return defaults;
    }

    double NextDelaySeconds() {
        ConfigPtr c = Current();
        const double base = std::max(1.0, static_cast<double>(c->DispatchIntervalSeconds));
        const int32_t failures = consecutiveFailures.load();
        if (failures <= 0) return base;
        const double ceiling = std::max(base, static_cast<double>(c->MaxBackoffSeconds));
        // 2^failures x base in floating point: it saturates at the ceiling, never overflows.
        const double grown = std::ldexp(base, std::min(failures, 1024));
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(jitter);
        // Jitter is applied after the ceiling. With base 5 and ceiling 60, three failures give 40,
        // so a wait of 32 to 48 seconds; four give 80, cut to 60, so 48 to 72. Each such call
        // draws from the generator and thereby changes the waits that follow.
        return std::min(ceiling, grown) * (0.8 + 0.4 * r);
    }

    // Puts a batch back behind spans queued in the meantime, earliest of the batch first. With a
    // cap of 2048, 2000 waiting and 100 returning, 48 fit and 52 are dropped. Enqueue does not
    // apply the cap, so the queue may already exceed it, and then the whole batch is dropped.
    void RequeueWithCap(std::vector<SpanData>& _spans) {
        const size_t cap = static_cast<size_t>(std::max(1, Current()->MaxSpanQueueSize));
        size_t dropped = 0;
        {
            std::lock_guard lock(queueMutex);
            for (auto& span : _spans) {
                if (pendingSpans.size() < cap) {
                    pendingSpans.push_back(std::move(span));
                } else {
                    ++dropped;
                }
            }
        }
        if (dropped > 0) {
            logger->LogTrace("Trace queue at cap (" + std::to_string(cap) + "); dropped " + std::to_string(dropped) +
                             " spans");
        }
    }

    void CountFailure() {
        int32_t current = consecutiveFailures.load();
        // Stops at the maximum, since one more would overflow the signed count.
        if (current < std::numeric_limits<int32_t>::max()) consecutiveFailures.store(current + 1);
    }

    bool Permits(const Config& _config) {
        const auto decision = policy->Check(_config.Endpoint);
        std::lock_guard lock(noticeMutex);
        // NotAUri passes too: the POST then fails and SinkSpans logs the error.
        if (decision.Verdict != TelemetryEndpointPolicy::Verdict::Refused) {
            refusedEndpoint.clear();
            return true;
        }
        // Warns once per refused endpoint instead of once per cycle; switching from A to B and
        // back to A warns three times.
        if (refusedEndpoint != _config.Endpoint) {
            refusedEndpoint = _config.Endpoint;
            logger->LogWarning("Trace export to " + decision.Host + " refused: " + decision.Reason + ".");
        }
        return false;
    }
};

namespace {

using StatePtr = std::shared_ptr<OpenTelemetryTracesOutput::State>;

platform::Task<void> SinkSpans(StatePtr _s, platform::CancellationToken _token) {
    TracesData payload;
    {
        // The lock ends with this block, before the first co_await, because the coroutine may
        // resume on another thread and a mutex must be unlocked by the thread that locked it.
        std::lock_guard lock(_s->queueMutex);
        if (_s->pendingSpans.empty()) co_return;
        ResourceSpans& resource = payload.InitResourceSpans(_s->resourceAttributes);
        ScopeSpans scope;
        while (!_s->pendingSpans.empty()) {
            scope.Spans.push_back(std::move(_s->pendingSpans.front()));
            _s->pendingSpans.pop_front();
        }
        resource.ScopeSpans.push_back(std::move(scope));
    }
    // Refers into payload, which stays in the coroutine frame, so the spans can still be moved
    // back after the POST.
    std::vector<SpanData>& spans = payload.ResourceSpans.front().ScopeSpans.front().Spans;
    // One snapshot serves both the check and the POST, so an update in between cannot send to an
    // unchecked endpoint.
    ConfigPtr config = _s->Current();
    if (!_s->Permits(*config)) {
        _s->RequeueWithCap(spans);  // they wait for an allowed endpoint
        co_return;
    }
    _s->logger->LogTrace("Sinking " + std::to_string(payload.GetSpanCount()) + " spans");

    std::exception_ptr failure;
    try {
        co_await OtelHttp::PostJson(config->Endpoint, config->Credentials, payload.ToJson(), _s->defaultTimeout,
                                    _token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        _s->consecutiveFailures.store(0);
        co_return;
    }
    switch (OtelHttp::Classify(failure)) {
        case OtelHttp::Failure::Unreached:
            _s->CountFailure();
            _s->RequeueWithCap(spans);
            break;
        case OtelHttp::Failure::Cancellation: break;  // the spans of this cycle are lost
        case OtelHttp::Failure::Request:
        case OtelHttp::Failure::Other:
            // These failures do not lengthen the wait, and the batch is discarded rather than sent
            // again.
            _s->consecutiveFailures.store(0);
            _s->logger->LogError(failure);
            break;
    }
}

platform::Task<void> PersistentDispatcher(StatePtr _s, platform::CancellationToken _token) {
    // Waits before the first export as well, and recomputes the wait each round, so new settings
    // and failures count from the next one. Only an exception ends the loop: SinkSpans swallows a
    // cancelled POST, and the next wait or token check then throws.
    for (;;) {
        const auto wait = std::chrono::duration_cast<platform::Duration>(
            std::chrono::duration<double>(_s->NextDelaySeconds()));
        co_await platform::Delay(wait, _token, _s->clock);
        _token.ThrowIfCancellationRequested();
        co_await SinkSpans(_s, _token);
    }
}

// A cycle run from outside the dispatcher; Stop cancels it too.
platform::Task<void> SinkSpansUntilStopped(StatePtr _s, platform::CancellationToken _token) {
    auto linked = platform::CancellationTokenSource::CreateLinked({_token, _s->stopCts.Token()});
    co_await SinkSpans(_s, linked->Token());
}

platform::Task<void> RunDispatcher(StatePtr _s, platform::CancellationToken _token) {
    auto linked = platform::CancellationTokenSource::CreateLinked({_token, _s->stopCts.Token()});
    // Moves the rest onto the pool, so that the export loop does not run on the caller's thread.
    co_await _s->pool->Schedule();
    std::exception_ptr failure;
    try {
        co_await PersistentDispatcher(_s, linked->Token());
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancellation is the normal end and is not logged. Other errors are logged and not rethrown,
    // so the returned task still completes normally.
    if (failure && OtelHttp::Classify(failure) != OtelHttp::Failure::Cancellation) _s->logger->LogError(failure);
}

}  // namespace

OpenTelemetryTracesOutput::OpenTelemetryTracesOutput(ConfigHandle _configHandle)
    : OpenTelemetryTracesOutput(std::move(_configHandle), nullptr, Options{}) {}

OpenTelemetryTracesOutput::OpenTelemetryTracesOutput(ConfigHandle _configHandle, std::shared_ptr<Logging::ILogger> _logger,
                                                     Options _options)
    : m_Binding(std::move(_configHandle)) {
    Setup(m_Binding.Reader(), std::move(_logger), std::move(_options));
}

OpenTelemetryTracesOutput::OpenTelemetryTracesOutput(ConfigReader<OpenTelemetryTracesConfig> _config,
                                                     std::shared_ptr<Logging::ILogger> _logger, Options _options) {
    Setup(std::move(_config), std::move(_logger), std::move(_options));
}

void OpenTelemetryTracesOutput::Setup(ConfigReader<OpenTelemetryTracesConfig> _config,
                                      std::shared_ptr<Logging::ILogger> _logger, Options _options) {
    m_State = std::make_shared<State>();
    State& s = *m_State;
    s.defaultTimeout = _options.DefaultTimeout;
    s.jitter.seed(_options.JitterSeed ? *_options.JitterSeed : std::random_device{}());
    s.logger = _logger ? std::move(_logger) : Logging::LoggerFactory::Create<OpenTelemetryTracesOutput>();
    s.config = std::move(_config);
    s.resourceAttributes =
        _options.ResourceAttributes ? std::move(*_options.ResourceAttributes) : Metrics::MetricsService::StartupGlobalLabels();
    s.clock = std::move(_options.Clock);
    s.pool = _options.Pool ? _options.Pool : &platform::ThreadPool::Default();
    // Resolved once here; a later SetDefault does not reach an exporter that already exists.
    s.policy = _options.EndpointPolicy ? std::move(_options.EndpointPolicy) : TelemetryEndpointPolicy::Default();
}

OpenTelemetryTracesOutput::~OpenTelemetryTracesOutput() { Stop(); }

void OpenTelemetryTracesOutput::Enqueue(SpanData _span) {
    std::lock_guard lock(m_State->queueMutex);
    m_State->pendingSpans.push_back(std::move(_span));
}

size_t OpenTelemetryTracesOutput::PendingSpanCount() const {
    std::lock_guard lock(m_State->queueMutex);
    return m_State->pendingSpans.size();
}

platform::Task<void> OpenTelemetryTracesOutput::RunDispatcherThread(platform::CancellationToken _cancellation) {
    // Counted before the coroutine is created, so a concurrent Stop cannot find the tracker idle
    // while the work is starting. The callback below holds the state, not the exporter.
    m_State->work.Begin();
    platform::Task<void> run = RunDispatcher(m_State, std::move(_cancellation));
    run.StatePtr()->OnDone([state = m_State] { state->work.End(); });
    return run;
}

void OpenTelemetryTracesOutput::Stop() {
    // Cancel comes before the wait, as the dispatcher loop would not end by itself. The source is
    // never renewed, so Stop is final for this exporter.
    m_State->stopCts.Cancel();
    if (!m_State->work.WaitIdle(c_StopLimit))
        m_State->logger->LogWarning("The trace exporter did not stop in time; its work ends on its own.");
}

double OpenTelemetryTracesOutput::NextDelaySeconds() { return m_State->NextDelaySeconds(); }

platform::Task<void> OpenTelemetryTracesOutput::SinkSpans(platform::CancellationToken _cancellation) {
    m_State->work.Begin();
    // Goes through the linked variant, so that either the caller's token or Stop can cancel this
    // cycle.
    platform::Task<void> cycle = SinkSpansUntilStopped(m_State, std::move(_cancellation));
    cycle.StatePtr()->OnDone([state = m_State] { state->work.End(); });
    return cycle;
}

int32_t OpenTelemetryTracesOutput::ConsecutiveFailures() const { return m_State->consecutiveFailures.load(); }

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
