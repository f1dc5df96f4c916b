/*
 * Filters batches of log entries, turns them into JSON payloads and posts them in the background.
 * Push runs the checks from cheap to costly, builds the payload, counts its records against the
 * limit and starts a Post that runs on its own. All mutable data sits in one shared State, which
 * every Post holds, so requests do not depend on the lifetime of the output object. Initialize
 * must come before the first Push that is to export; after Stop nothing is exported again, as the
 * stopped flag is never reset.
 */
#include "sdk/telemetry/Logs/OtelLoggerOutput.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/text/Utf8.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Reflection/TypeName.h"
#include "sdk/telemetry/Logs/LogsData.h"
#include "sdk/telemetry/Logs/OtelResourceLabels.h"
#include "sdk/telemetry/OtelHttp.h"
#include "sdk/telemetry/OtelTime.h"
#include "sdk/telemetry/WorkTracker.h"

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

using ConfigPtr = std::shared_ptr<const OtelLoggerConfig>;

// Longer than the default POST time-out of 5 seconds, so a request under that default has time to
// end by itself while Stop waits.
constexpr std::chrono::seconds c_StopLimit{10};

// The first characters of a text (UTF-16 units, as the limits count them, never cutting
// a character); none at all for a limit of zero or less.
std::string Cut(const std::string& _text, int32_t _max) {
    if (_max <= 0) return {};
    return platform::Utf8::TruncateUtf16(_text, static_cast<size_t>(_max));
}

// The text form of an exception: its type's full name and its message.
std::string ExceptionTextForm(const std::exception_ptr& _exception) {
    const std::string type = Foundation::TypeName::OfException(_exception);
    const std::string message = Logging::ExceptionText(_exception);
    return type.empty() ? message : type + ": " + message;
}

// Severity is taken from the uncut message, so a length limit of zero empties the body but does
// not turn an Error of 17 into 21. Without message and exception the body text stays unset and is
// written as {}.
LogRecord RecordOf(const Logging::LogMessage& _entry, const OtelLoggerConfig& _config) {
    LogRecord record;
    record.TimeUnixNano = UnixNanos(_entry.Timestamp);
    const bool hasException = static_cast<bool>(_entry.Exception);
    record.SeverityNumber = LogRecord::SeverityOf(_entry.Level, !_entry.Message.empty(), hasException);
    if (hasException) {
        // The limit applies to the joined text: with 200, a message of 150 units leaves 49 for the
        // exception after the line break.
        record.Body.StringValue = Cut(_entry.Message + "\n" + ExceptionTextForm(_entry.Exception), _config.MaxMessageLength);
    } else if (!_entry.Message.empty()) {
        record.Body.StringValue = Cut(_entry.Message, _config.MaxMessageLength);
    }
    // Only the first category is exported, the same one BuildPayload compares with OwnCategory.
    if (!_entry.SourceCategories.empty() && !_entry.SourceCategories.front().empty())
        record.Attributes.push_back(Metrics::MetricLabel::Make("log.category", _entry.SourceCategories.front()));
    if (_entry.StackTrace) {
        std::string stack = Cut(*_entry.StackTrace, _config.MaxStackTraceLength);
        // A stack that is empty, or cut to nothing by a limit of zero or less, adds no attribute.
        if (!stack.empty()) record.Attributes.push_back(Metrics::MetricLabel::Make("log.stack", std::move(stack)));
    }
    return record;
}

}  // namespace

struct OtelLoggerOutput::State {
    ConfigReader<OtelLoggerConfig> config;
    std::shared_ptr<Logging::ILogger> logger;
    std::shared_ptr<Foundation::INetworkInformation> networkInfo;
    platform::Duration sinkTimeout;
    std::shared_ptr<const TelemetryEndpointPolicy> policy;
    platform::CancellationTokenSource sinkCts;
    std::atomic<bool> initialized{false};
    std::atomic<bool> stopped{false};
    // 64 bits: adding a batch to a count past the limit never wraps back below it.
    std::atomic<int64_t> sentLogsCount{0};
    WorkTracker posts;
    std::mutex noticeMutex;
    std::string refusedEndpoint;

    // Never returns null: a missing reader or a reader that yields nothing falls back to one
    // shared default object, whose RecordLogs is false, so Push stops there.
    ConfigPtr Current() const {
        ConfigPtr current = config ? config() : nullptr;
        if (current) return current;
        static const ConfigPtr defaults = std::make_shared<const OtelLoggerConfig>();
        return defaults;
    }

    // Warns once per refused endpoint rather than at every batch: refusals of A, A, B log two
    // warnings. Any other verdict clears the remembered endpoint, so a later refusal of the same
    // one is logged again. The mutex guards that remembered text.
    bool Permits(const OtelLoggerConfig& _config) {
        const auto decision = policy->Check(_config.Endpoint);
        std::lock_guard lock(noticeMutex);
        if (decision.Verdict != TelemetryEndpointPolicy::Verdict::Refused) {
            refusedEndpoint.clear();
            return true;
        }
        if (refusedEndpoint != _config.Endpoint) {
            refusedEndpoint = _config.Endpoint;
            logger->LogWarning("Log export to " + decision.Host + " refused: " + decision.Reason + ".");
        }
        return false;
    }
};

namespace {

using StatePtr = std::shared_ptr<OtelLoggerOutput::State>;

// The parameters are taken by value because they must live in the coroutine for as long as the
// request runs. The configuration is the one Push read, so an update during the request changes
// neither its endpoint nor its credentials.
platform::Task<void> Post(StatePtr _s, std::string _body, ConfigPtr _config) {
    std::exception_ptr failure;
    try {
        co_await OtelHttp::PostJson(_config->Endpoint, _config->Credentials, std::move(_body), _s->sinkTimeout,
                                    _s->sinkCts.Token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // An unreached server and a cancellation, which Stop causes itself, end quietly; the other
    // failures are logged with their exception.
    switch (OtelHttp::Classify(failure)) {
        case OtelHttp::Failure::Unreached:
        case OtelHttp::Failure::Cancellation: break;
        case OtelHttp::Failure::Request: _s->logger->LogError("HTTP request exception when sinking logs.", failure); break;
        case OtelHttp::Failure::Other: _s->logger->LogError("Exception sinking logs.", failure); break;
    }
}

}  // namespace

OtelLoggerOutput::OtelLoggerOutput(ConfigHandle _configHandle)
    : OtelLoggerOutput(std::move(_configHandle), Logging::LoggerFactory::Create(OwnCategory),
                       Foundation::INetworkInformation::Default(), Options{}) {}

OtelLoggerOutput::OtelLoggerOutput(ConfigHandle _configHandle, std::shared_ptr<Logging::ILogger> _logger,
                                   std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options)
    : m_Binding(std::move(_configHandle)) {
    // The binding is initialized before the constructor body runs, so its reader can be taken
    // here.
    Setup(m_Binding.Reader(), std::move(_logger), std::move(_networkInfo), std::move(_options));
}

OtelLoggerOutput::OtelLoggerOutput(ConfigReader<OtelLoggerConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
                                   std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options) {
    Setup(std::move(_config), std::move(_logger), std::move(_networkInfo), std::move(_options));
}

void OtelLoggerOutput::Setup(ConfigReader<OtelLoggerConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
                             std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options) {
    m_State = std::make_shared<State>();
    m_State->config = std::move(_config);
    m_State->logger = std::move(_logger);
    m_State->networkInfo = std::move(_networkInfo);
    m_State->sinkTimeout = _options.SinkTimeout;
    m_State->policy = _options.EndpointPolicy ? std::move(_options.EndpointPolicy) : TelemetryEndpointPolicy::Default();
}

OtelLoggerOutput::~OtelLoggerOutput() { Stop(); }

// The exchange lets exactly one caller reset the count, so a repeated call cannot reopen a used-up
// limit.
void OtelLoggerOutput::Initialize() {
    bool expected = false;
    if (m_State->initialized.compare_exchange_strong(expected, true)) m_State->sentLogsCount.store(0);
}

std::unique_ptr<LogsData> OtelLoggerOutput::BuildPayload(const std::vector<Logging::LogMessage>& _messages,
                                                         const OtelLoggerConfig& _config) {
    ScopeLogs scope;
    for (const auto& entry : _messages) {
        // Compares the numeric values of the levels, so LogLevel must keep its values rising with
        // severity.
        if (static_cast<int32_t>(entry.Level) < static_cast<int32_t>(_config.MinimumLogLevel)) continue;
        if (!entry.SourceCategories.empty() && entry.SourceCategories.front() == OwnCategory) continue;
        scope.LogRecords.push_back(RecordOf(entry, _config));
    }
    // Returning null here spares building the resource part and lets Push leave before counting or
    // posting anything.
    if (scope.LogRecords.empty()) return nullptr;
    auto payload = std::make_unique<LogsData>();
    ResourceLogs resource;
    resource.Resource.Attributes.push_back(Metrics::MetricLabel::Make("app", _config.AppName));
    // Snapshot returns a list of its own, so moving the labels out does not touch the registry.
    for (auto& label : OtelResourceLabels::Snapshot()) resource.Resource.Attributes.push_back(std::move(label));
    resource.ScopeLogs.push_back(std::move(scope));
    payload->ResourceLogs.push_back(std::move(resource));
    return payload;
}

void OtelLoggerOutput::Push(const std::vector<Logging::LogMessage>& _messages) {
    State& s = *m_State;
    if (!s.initialized.load() || s.stopped.load()) return;
    ConfigPtr config = s.Current();
    if (!config->RecordLogs || !s.networkInfo->IsNetworkReachable()) return;
    if (!s.Permits(*config)) return;

    std::unique_ptr<LogsData> payload = BuildPayload(_messages, *config);
    if (!payload) return;
    const auto records = static_cast<int64_t>(payload->RecordCount());
    // fetch_add returns the count before the addition, hence the second "+ records". With a limit
    // of 10 and 8 counted, a batch of 2 gives 10 and still leaves, while a batch of 3 gives 11 and
    // is dropped whole, not trimmed.
    const int64_t total = s.sentLogsCount.fetch_add(records) + records;
    // Counted either way: once a batch has been refused every later one is too.
    if (total > config->MaxLogsCount) return;

    // Begin comes before the POST is started, as a request that ends at once would otherwise call
    // End first.
    s.posts.Begin();
    platform::Task<void> post = Post(m_State, payload->ToJson(), config);
    // The callback holds the State itself, so the tracker still exists when a late request ends.
    post.StatePtr()->OnDone([state = m_State] { state->posts.End(); });
}

int64_t OtelLoggerOutput::SentLogsCount() const { return m_State->sentLogsCount.load(); }

size_t OtelLoggerOutput::PostsInFlight() const { return m_State->posts.Running(); }

// The flag is set before the cancellation so that new batches are turned away while the running
// requests wind down. If the wait runs out, the requests left keep the State alive through their
// own pointers.
void OtelLoggerOutput::Stop() {
    m_State->stopped.store(true);
    m_State->sinkCts.Cancel();
    if (!m_State->posts.WaitIdle(c_StopLimit))
        m_State->logger->LogWarning("The log exporter did not stop in time; its requests end on their own.");
}

}  // namespace Nuvio::Sdk::OpenTelemetry
