/*
 * Converts the two engine colour types to and from JSON, with one template handling the object
 * form for both. Reading starts from the existing value, so partial or unusable input keeps what
 * was there.
 */
#include "sdk/config/Converters/ColorConverters.h"

#include "engine/ColorUtility.h"
#include "sdk/config/Converters/JsonReaderExtension.h"

namespace Nuvio::Sdk::Configuration {

namespace {

// The value is a copy of the current colour, and only channels named in the object are
// overwritten: {"g": 0.5} on (1, 0, 0, 1) gives (1, 0.5, 0, 1). Keys must match exactly, so "G" is
// ignored like any other unknown key.
template <class T, class Channel, class ReadChannel>
T ReadChannels(const Json& reader, T value, ReadChannel&& read) {
    for (auto it = reader.begin(); it != reader.end(); ++it) {
        const std::string& name = it.key();
        Channel* channel = name == "r"   ? &value.r
                           : name == "g" ? &value.g
                           : name == "b" ? &value.b
                           : name == "a" ? &value.a
                                         : nullptr;
        if (!channel) continue;
        // A channel for which the reader yields no value keeps its current one, and the loop goes
        // on with the rest.
        if (auto read_value = read(it.value())) *channel = *read_value;
    }
    return value;
}

}  // namespace

Json ColorConverter::WriteJson(const engine::Color& value, const JsonSerializer&) const {
    return "#" + engine::ColorUtility::ToHtmlStringRGBA(value);
}

engine::Color ColorConverter::ReadJson(const Json& reader, const engine::Color& existingValue, bool,
                                       const JsonSerializer&) const {
    if (reader.is_string()) {
        engine::Color parsed;
        return engine::ColorUtility::TryParseHtmlString(reader.get_ref<const std::string&>(), parsed) ? parsed
                                                                                                      : existingValue;
    }
    if (reader.is_object()) {
        return ReadChannels<engine::Color, float>(reader, existingValue, &JsonReaderExtension::ReadAsFloat);
    }
    return existingValue;
}

Json Color32Converter::WriteJson(const engine::Color32& value, const JsonSerializer&) const {
    // Goes through the float colour so that both types share one text format.
    return "#" + engine::ColorUtility::ToHtmlStringRGBA(static_cast<engine::Color>(value));
}

engine::Color32 Color32Converter::ReadJson(const Json& reader, const engine::Color32& existingValue, bool,
                                           const JsonSerializer&) const {
    if (reader.is_string()) {
        // The text is parsed into a float colour and converted to bytes only on success; a failed
        // parse returns the existing bytes without a round trip through floats.
        engine::Color parsed;
        return engine::ColorUtility::TryParseHtmlString(reader.get_ref<const std::string&>(), parsed)
                   ? engine::Color32(parsed)
                   : existingValue;
    }
    if (reader.is_object()) {
        return ReadChannels<engine::Color32, uint8_t>(reader, existingValue, &JsonReaderExtension::ReadAsByte);
    }
    return existingValue;
}

}  // namespace Nuvio::Sdk::Configuration
