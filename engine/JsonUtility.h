#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/FieldVisitor.h"

namespace engine {

class Object;

// Thrown by the JSON utility for malformed text or a value that is not a JSON object.
class JsonUtilityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// JSON to and from types that list their fields (see FieldVisitor). The text must be one
// JSON object: a top-level array is not supported (wrap it, {"array": [...]}). Keys are
// matched exactly (case-sensitive); keys the type does not have are ignored; missing keys
// keep the values the object already has (defaults for a new one). A value of the wrong
// kind is logged as a warning and its field keeps its value. Malformed text throws
// JsonUtilityError.
class JsonUtility {
public:
    // A newly made T filled from the text. T is a plain type with Fields(FieldVisitor&).
    template <class T>
    static T FromJson(std::string_view json) {
        static_assert(!std::is_base_of_v<Object, T>, "components and assets are filled with FromJsonOverwrite");
        T value{};
        FromJsonOverwrite(json, value);
        return value;
    }
    // Fills an existing value (a plain type, or a component or data asset).
    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& value) {
        Overwrite(json, &value, [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); });
    }
    // The fields as JSON; pretty-printed with four-space indents.
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Write(&value, [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); }, prettyPrint);
    }

private:
    static void Overwrite(std::string_view json, void* value, void (*visit)(void*, FieldVisitor&));
    static std::string Write(const void* value, void (*visit)(void*, FieldVisitor&), bool prettyPrint);
};

}  // namespace engine
