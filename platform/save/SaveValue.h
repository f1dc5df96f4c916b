#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/culture/CultureInfo.h"
#include "platform/culture/DateTime.h"

namespace platform {

enum class SaveValueType { Bool, Int, Float, String, Date };

const char* ToString(SaveValueType type);

// One value of a save file with its type: bool, 32-bit int, 32-bit float, text or date.
// There is no conversion between types: an int never reads as a float.
class SaveValue {
public:
    SaveValue(bool value) : m_value(value) {}
    SaveValue(int32_t value) : m_value(value) {}
    SaveValue(float value) : m_value(value) {}
    SaveValue(std::string value) : m_value(std::move(value)) {}
    SaveValue(const char* value) : m_value(std::string(value)) {}
    SaveValue(DateTime value) : m_value(value) {}

    SaveValueType Type() const { return static_cast<SaveValueType>(m_value.index()); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(m_value);
    }
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&m_value);
    }
    // Throws std::bad_variant_access when the value has another type.
    template <class T>
    const T& Get() const {
        return std::get<T>(m_value);
    }

    // The value as .NET's ToString would write it (dates in the culture's general form).
    std::string ToText(const CultureInfo& culture = CultureInfo::CurrentCulture()) const;

    bool operator==(const SaveValue& other) const;

private:
    std::variant<bool, int32_t, float, std::string, DateTime> m_value;
};

}  // namespace platform
