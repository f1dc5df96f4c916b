#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/config/Json.h"
#include "sdk/config/Serialization/JsonConverter.h"
#include "sdk/config/Serialization/Type.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {

// An error raised while reading or writing one value.
struct ErrorEventArgs {
    std::exception_ptr Error;
    std::string Path;  // JSON path of the value ("Outer.List[2]")
    bool Handled = false;
};

struct JsonSerializerSettings {
    // Consulted in order; the first that can convert a type takes it over.
    std::vector<std::shared_ptr<JsonConverter>> Converters;
    // Called for every error while reading or writing a value. When it marks the error
    // handled, the value is skipped and the rest is read; otherwise the error propagates.
    // Without a handler every error propagates.
    std::function<void(ErrorEventArgs&)> Error;
    // Where skipped values are reported (one warning each); none: not reported.
    std::shared_ptr<Logging::ILogger> Logger;
};

// Per-call state of a read or a write: the serializer and the JSON path so far.
struct SerializationState {
    const JsonSerializer& Serializer;
    std::string Path;

    void Push(std::string_view member);
    void PushIndex(size_t index);
};

// Reads configuration objects from JSON and writes them back, by the member tables of
// their types (see MemberTable.h) and the converters of the settings.
class JsonSerializer {
public:
    explicit JsonSerializer(JsonSerializerSettings settings = {});

    const JsonSerializerSettings& Settings() const { return _settings; }
    // The first converter of the settings that can convert the type; none otherwise.
    const JsonConverter* FindConverter(Type type) const;
    template <class C>
    const C* FindConverterOfKind() const {
        for (const auto& c : _settings.Converters) {
            if (auto* typed = dynamic_cast<const C*>(c.get())) return typed;
        }
        return nullptr;
    }

    // A new T (default-constructed) filled from the JSON. An error that the settings'
    // handler marks handled at the top level gives the default T.
    template <class T>
    T Deserialize(const Json& json) const;
    // Fills an existing object in place.
    template <class T>
    void Populate(const Json& json, T& target) const;
    template <class T>
    Json Serialize(const T& value) const;
    // The text of Serialize; invalid UTF-8 in strings is replaced, never an error.
    template <class T>
    std::string SerializeToString(const T& value, int indent = -1) const {
        return DumpJson(Serialize(value), indent);
    }

    // Runs one value's read or write. True when it succeeded; false when it failed and
    // the error handler marked the error handled (the failure is then logged once).
    // An unhandled error propagates.
    template <class F>
    bool Guarded(SerializationState& state, F&& action) const {
        try {
            action();
            return true;
        } catch (...) {
            HandleError(std::current_exception(), state.Path);
            return false;
        }
    }

private:
    // Returns when handled; rethrows otherwise.
    void HandleError(std::exception_ptr error, const std::string& path) const;

    JsonSerializerSettings _settings;
};

}  // namespace Nuvio::Sdk::Configuration

#include "sdk/config/Serialization/ConfigValue.h"
