/*
 * Tracks the JSON path of the current value, picks converters and decides whether a failure skips
 * one value or ends the call. Guarded catches the exception and hands it to HandleError with that
 * path.
 */
#include "sdk/config/Serialization/JsonSerializer.h"

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

void SerializationState::Push(std::string_view member) {
    // No leading dot at the root: pushing Outer, List and index 2 gives "Outer.List[2]".
    if (!Path.empty()) Path += '.';
    Path += member;
}

void SerializationState::PushIndex(size_t index) { Path += "[" + std::to_string(index) + "]"; }

JsonSerializer::JsonSerializer(JsonSerializerSettings settings) : _settings(std::move(settings)) {}

const JsonConverter* JsonSerializer::FindConverter(Type type) const {
    for (const auto& converter : _settings.Converters) {
        if (converter && converter->CanConvert(type)) return converter.get();
    }
    return nullptr;
}

void JsonSerializer::HandleError(std::exception_ptr error, const std::string& path) const {
    ErrorEventArgs args{error, path, false};
    if (_settings.Error) _settings.Error(args);
    // Handled starts false, so without a handler this rethrows, and the warning below covers
    // skipped values only.
    if (!args.Handled) std::rethrow_exception(error);
    if (_settings.Logger) {
        _settings.Logger->LogWarning("Skipped the configuration value at '" + path + "': " + ExceptionFullText(error));
    }
}

}  // namespace Nuvio::Sdk::Configuration
