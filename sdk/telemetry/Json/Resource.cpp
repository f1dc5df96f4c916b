/*
 * Writes the resource and scope objects of a payload; a resource without labels still gets an
 * attributes array, since WriteList opens and closes it regardless.
 */
#include "sdk/telemetry/Json/Resource.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricLabelConverter.h"

namespace Nuvio::Sdk::OpenTelemetry {

void Resource::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("attributes");
    MetricLabelConverter::WriteList(_writer, Attributes);
    _writer.EndObject();
}

void ScopeInfo::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.EndObject();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
