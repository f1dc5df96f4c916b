#pragma once

// JSON reading and writing of the game's plain models and data assets.
//
// A model lists its fields once:
//
//     template <class V> void Fields(V& v) { v.Field("name", name); v.Field("amount", amount); }
//
// and the same list serves reading, writing and (later) the engine's field visitor.
// Reading follows the engine's JSON utility rules: it fills a newly made model, a key
// missing from the text keeps the model's value, keys the model does not have are
// ignored, names match case-sensitively, and a value of an unusable JSON type leaves
// the field as it was. Malformed text throws JsonParseError.

#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace Serialization {

using Json = nlohmann::ordered_json;

// Malformed JSON text, or a document that is not an object where a model is expected.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonReader;
class JsonWriter;

template <class T>
concept HasFields = requires(T& t, JsonReader& r) { t.Fields(r); };

// Date-times travel as ISO 8601 text ("2024-05-01T10:20:30Z", an offset or fraction is accepted).
using DateTime = std::chrono::sys_seconds;
std::optional<DateTime> ParseDateTime(std::string_view text);
std::string FormatDateTime(DateTime value);

// The shortest decimal text that reads back as the same float ("0.2", not 0.200000003).
std::string FloatText(float value);

namespace detail {

// A float stored in a JSON document as the double nearest to its shortest decimal text,
// so that it is written back as typed.
inline double FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    double out = 0;
    std::from_chars(buffer, end, out);
    return out;
}

template <class I>
bool ReadInteger(const Json& value, I& field) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
            field = static_cast<I>(u);
            return true;
        }
        auto s = value.get<int64_t>();
        if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<I>::max()))
            return false;
        field = static_cast<I>(s);
        return true;
    }
    if (value.is_number_float()) {
        // Truncated toward zero, as a cast would; values out of range are ignored.
        double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d > static_cast<double>(std::numeric_limits<I>::max()))
            return false;
        field = static_cast<I>(d);
        return true;
    }
    return false;
}

}  // namespace detail

// Fills a model's fields from a JSON object.
class JsonReader {
public:
    explicit JsonReader(const Json& object) : m_object(object) {}

    template <class F>
    void Field(const char* name, F& field) {
        if (!m_object.is_object()) return;
        auto it = m_object.find(name);
        if (it == m_object.end()) return;
        Read(*it, field);
    }

    static void Read(const Json& value, bool& field) {
        if (value.is_boolean()) field = value.get<bool>();
    }
    static void Read(const Json& value, int32_t& field) { detail::ReadInteger(value, field); }
    static void Read(const Json& value, int64_t& field) { detail::ReadInteger(value, field); }
    static void Read(const Json& value, float& field) {
        if (value.is_number()) field = static_cast<float>(value.get<double>());
    }
    static void Read(const Json& value, double& field) {
        if (value.is_number()) field = value.get<double>();
    }
    static void Read(const Json& value, std::string& field) {
        if (value.is_string())
            field = value.get<std::string>();
        else if (value.is_null())
            field.clear();
    }
    // An untyped field takes any JSON value as it is.
    static void Read(const Json& value, Json& field) { field = value; }
    static void Read(const Json& value, DateTime& field) {
        if (!value.is_string()) return;
        if (auto parsed = ParseDateTime(value.get_ref<const std::string&>())) field = *parsed;
    }
    // Vectors and colours are objects of their components ({"x": 1, "y": 2}, {"r": ..., "a": ...}).
    static void Read(const Json& value, engine::Vector2& field) { ReadComponents(value, {{"x", &field.x}, {"y", &field.y}}); }
    static void Read(const Json& value, engine::Vector3& field) {
        ReadComponents(value, {{"x", &field.x}, {"y", &field.y}, {"z", &field.z}});
    }
    static void Read(const Json& value, engine::Color& field) {
        ReadComponents(value, {{"r", &field.r}, {"g", &field.g}, {"b", &field.b}, {"a", &field.a}});
    }
    template <class T>
    static void Read(const Json& value, std::vector<T>& field) {
        if (value.is_null()) {
            field.clear();
            return;
        }
        if (!value.is_array()) return;
        field.clear();
        field.reserve(value.size());
        for (const auto& item : value) {
            T element{};
            Read(item, element);
            field.push_back(std::move(element));
        }
    }
    template <class T>
    static void Read(const Json& value, std::optional<T>& field) {
        if (value.is_null()) {
            field.reset();
            return;
        }
        T element{};
        Read(value, element);
        field = std::move(element);
    }
    template <HasFields T>
    static void Read(const Json& value, T& field) {
        if (!value.is_object()) return;
        JsonReader reader(value);
        field.Fields(reader);
    }
    template <class E>
        requires std::is_enum_v<E>
    static void Read(const Json& value, E& field) {
        std::underlying_type_t<E> raw{};
        if (detail::ReadInteger(value, raw)) field = static_cast<E>(raw);
    }

private:
    static void ReadComponents(const Json& value, std::initializer_list<std::pair<const char*, float*>> components) {
        if (!value.is_object()) return;
        for (auto [name, component] : components) {
            auto it = value.find(name);
            if (it != value.end()) Read(*it, *component);
        }
    }

    const Json& m_object;
};

// Builds a JSON object from a model's fields, in their listed order.
class JsonWriter {
public:
    explicit JsonWriter(Json& object) : m_object(object) {}

    template <class F>
    void Field(const char* name, const F& field) {
        m_object[name] = Write(field);
    }

    static Json Write(bool value) { return value; }
    static Json Write(int32_t value) { return value; }
    static Json Write(int64_t value) { return value; }
    static Json Write(float value) { return detail::FloatForJson(value); }
    static Json Write(double value) { return value; }
    static Json Write(const std::string& value) { return value; }
    static Json Write(const Json& value) { return value; }
    static Json Write(const DateTime& value) { return FormatDateTime(value); }
    static Json Write(const engine::Vector2& v) { return {{"x", Write(v.x)}, {"y", Write(v.y)}}; }
    static Json Write(const engine::Vector3& v) { return {{"x", Write(v.x)}, {"y", Write(v.y)}, {"z", Write(v.z)}}; }
    static Json Write(const engine::Color& c) {
        return {{"r", Write(c.r)}, {"g", Write(c.g)}, {"b", Write(c.b)}, {"a", Write(c.a)}};
    }
    template <class T>
    static Json Write(const std::vector<T>& values) {
        Json array = Json::array();
        for (const auto& v : values) array.push_back(Write(v));
        return array;
    }
    template <class T>
    static Json Write(const std::optional<T>& value) {
        return value ? Write(*value) : Json(nullptr);
    }
    template <HasFields T>
    static Json Write(const T& value) {
        Json object = Json::object();
        JsonWriter writer(object);
        // Fields only reads through the writer; the listing is shared with the reader.
        const_cast<T&>(value).Fields(writer);
        return object;
    }
    template <class E>
        requires std::is_enum_v<E>
    static Json Write(E value) {
        return static_cast<std::underlying_type_t<E>>(value);
    }

private:
    Json& m_object;
};

// Parses text; throws JsonParseError when it is not well-formed JSON.
Json ParseText(std::string_view text);

// Fills `model` from the text. The document must be an object; `null` leaves the model as it is.
template <HasFields T>
void FromJsonOverwrite(std::string_view text, T& model) {
    Json document = ParseText(text);
    if (document.is_null()) return;
    if (!document.is_object()) throw JsonParseError("JSON must represent an object type.");
    JsonReader::Read(document, model);
}

// A newly made T filled from the text.
template <HasFields T>
T FromJson(std::string_view text) {
    T model{};
    FromJsonOverwrite(text, model);
    return model;
}

template <HasFields T>
Json ToJsonValue(const T& model) {
    return JsonWriter::Write(model);
}

// Compact text, or pretty-printed with four-space indentation.
template <HasFields T>
std::string ToJson(const T& model, bool prettyPrint = false) {
    return ToJsonValue(model).dump(prettyPrint ? 4 : -1);
}

}  // namespace Serialization
