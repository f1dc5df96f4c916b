#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/telemetry/Json/Resource.h"

namespace Nuvio::Sdk::OpenTelemetry {

// {"stringValue": text}; without a text it is written as {}.
struct LogRecordBody {
    std::optional<std::string> StringValue;
};

// {"timeUnixNano", "severityNumber", "body", "attributes"}
struct LogRecord {
    uint64_t TimeUnixNano = 0;
    int32_t SeverityNumber = 0;
    LogRecordBody Body;
    Metrics::MetricLabels Attributes;

    void WriteJson(OtelJsonWriter& _writer) const;

    // Trace 1, Info 9, Warning 13, Error 17 (21 for an error that carries an exception
    // and no message), any other level 0.
    static int32_t SeverityOf(Logging::LogLevel _level, bool _hasMessage, bool _hasException);
};

// {"scope": {}, "logRecords": [...]}
struct ScopeLogs {
    ScopeInfo Scope;
    std::vector<LogRecord> LogRecords;

    void WriteJson(OtelJsonWriter& _writer) const;
};

// {"resource": {...}, "scopeLogs": [...]}
struct ResourceLogs {
    OpenTelemetry::Resource Resource;
    std::vector<OpenTelemetry::ScopeLogs> ScopeLogs;

    void WriteJson(OtelJsonWriter& _writer) const;
};

// The logs payload: {"resourceLogs": [...]}.
struct LogsData {
    std::vector<OpenTelemetry::ResourceLogs> ResourceLogs;

    size_t RecordCount() const;
    std::string ToJson() const;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
