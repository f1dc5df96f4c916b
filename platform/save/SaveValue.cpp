/*
 * Names, prints and compares the typed values of a save file. Each function switches on Type(),
 * which is the variant's index cast to the enum, so the enum and the variant's alternatives must
 * keep the same order. A new type needs a case in both switches here.
 */
#include "platform/save/SaveValue.h"

#include <cstring>

#include "platform/culture/Number.h"

namespace platform {

const char* ToString(SaveValueType type) {
    switch (type) {
        case SaveValueType::Bool: return "bool";
        case SaveValueType::Int: return "int";
        case SaveValueType::Float: return "float";
        case SaveValueType::String: return "str";
        case SaveValueType::Date: return "date";
    }
    return "?";
}

std::string SaveValue::ToText(const CultureInfo& culture) const {
    switch (Type()) {
        case SaveValueType::Bool: return Number::ToString(Get<bool>());
        case SaveValueType::Int: return Number::ToString(Get<int32_t>(), "", culture);
        case SaveValueType::Float: return Number::ToString(Get<float>(), "", culture);
        case SaveValueType::String: return Get<std::string>();
        case SaveValueType::Date: return Get<DateTime>().ToString(culture);
    }
    return {};
}

bool SaveValue::operator==(const SaveValue& other) const {
    if (m_value.index() != other.m_value.index()) return false;
    if (Type() == SaveValueType::Float) {
        float a = Get<float>(), b = other.Get<float>();
        // Comparing bits also makes 0.0f and -0.0f unequal, matching the save text, which keeps
        // the sign of zero.
        return std::memcmp(&a, &b, sizeof a) == 0;  // bit-exact, so NaN equals itself
    }
    if (Type() == SaveValueType::Date) {
        return Get<DateTime>().Ticks() == other.Get<DateTime>().Ticks() && Get<DateTime>().Kind() == other.Get<DateTime>().Kind();
    }
    return m_value == other.m_value;
}

}  // namespace platform
