/*
 * Turns the tree of resources, scopes and log records into one JSON text. ToJson creates the
 * writer and passes it down; each level opens its own object, writes its keys and lets its
 * children append to the same writer, so every Begin call must be matched by its End before the
 * parent goes on. SeverityOf and RecordCount serve the exporter, which fills the records and
 * counts them before posting.
 */
#include "sdk/telemetry/Logs/LogsData.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricLabelConverter.h"

namespace Nuvio::Sdk::OpenTelemetry {

// The message and exception flags matter for Error alone: an exception with an empty message gives
// 21, while an exception with a message gives 17.
int32_t LogRecord::SeverityOf(Logging::LogLevel _level, bool _hasMessage, bool _hasException) {
    switch (_level) {
        case Logging::LogLevel::Trace: return 1;
        case Logging::LogLevel::Info: return 9;
        case Logging::LogLevel::Warning: return 13;
        case Logging::LogLevel::Error: return !_hasMessage && _hasException ? 21 : 17;
    }
    // Reached by a level that matches no case, so the function returns a number even for an
    // out-of-range enum value.
    return 0;
}

void LogRecord::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("timeUnixNano");
    _writer.UInt(TimeUnixNano);
    _writer.Key("severityNumber");
    _writer.Int(SeverityNumber);
    _writer.Key("body");
    _writer.BeginObject();
    // Tests presence, not length: an empty but set text still writes the member.
    if (Body.StringValue) {
        _writer.Key("stringValue");
        _writer.String(*Body.StringValue);
    }
    _writer.EndObject();
    _writer.Key("attributes");
    MetricLabelConverter::WriteList(_writer, Attributes);
    _writer.EndObject();
}

void ScopeLogs::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("scope");
    Scope.WriteJson(_writer);
    _writer.Key("logRecords");
    _writer.BeginArray();
    for (const auto& record : LogRecords) record.WriteJson(_writer);
    _writer.EndArray();
    _writer.EndObject();
}

void ResourceLogs::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("resource");
    Resource.WriteJson(_writer);
    _writer.Key("scopeLogs");
    _writer.BeginArray();
    for (const auto& scope : ScopeLogs) scope.WriteJson(_writer);
    _writer.EndArray();
    _writer.EndObject();
}

size_t LogsData::RecordCount() const {
    size_t count = 0;
    for (const auto& resource : ResourceLogs) {
        for (const auto& scope : resource.ScopeLogs) count += scope.LogRecords.size();
    }
    return count;
}

// The writer is local to the call, so each call builds the whole text anew and hands it over with
// Take.
std::string LogsData::ToJson() const {
    OtelJsonWriter writer;
    writer.BeginObject();
    writer.Key("resourceLogs");
    writer.BeginArray();
    for (const auto& resource : ResourceLogs) resource.WriteJson(writer);
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
