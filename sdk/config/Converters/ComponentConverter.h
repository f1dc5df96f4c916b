#pragma once

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Converters/JsonReaderExtension.h"
#include "sdk/config/Serialization/JsonConverter.h"
#include "sdk/config/Serialization/ScalarReaders.h"

namespace Nuvio::Sdk::Configuration {

// A converter of an engine value made of named number components, written as an object
// of those components in order. Reading needs an object; it starts from the current
// value, a listed property sets its component (a null leaves it), any other property is
// skipped.
template <class T, class C, size_t N>
class ComponentConverter : public JsonConverterOf<T> {
public:
    using Components = std::array<std::pair<std::string_view, C T::*>, N>;
    explicit ComponentConverter(Components components) : _components(components) {}

    Json WriteJson(const T& value, const JsonSerializer&) const override {
        Json out = Json::object();
        for (const auto& [name, member] : _components) out[std::string(name)] = Write(value.*member);
        return out;
    }

    T ReadJson(const Json& reader, const T& existingValue, bool, const JsonSerializer&) const override {
        if (!reader.is_object()) {
            throw JsonSerializationException("Cannot read " + ScalarReaders::Describe(reader) + " as '" +
                                             Type::Of<T>().FullName() + "': a JSON object is required.");
        }
        T value = existingValue;
        for (auto it = reader.begin(); it != reader.end(); ++it) {
            for (const auto& [name, member] : _components) {
                if (it.key() != name) continue;
                if (auto component = Read(it.value())) value.*member = *component;
                break;
            }
        }
        return value;
    }

private:
    static Json Write(C component) {
        if constexpr (std::is_floating_point_v<C>) {
            return JsonReaderExtension::FloatToJson(component);
        } else {
            return component;
        }
    }
    static std::optional<C> Read(const Json& json) {
        if constexpr (std::is_floating_point_v<C>) {
            return JsonReaderExtension::ReadAsFloat(json);
        } else {
            return JsonReaderExtension::ReadAsInt32(json);
        }
    }

    Components _components;
};

}  // namespace Nuvio::Sdk::Configuration
