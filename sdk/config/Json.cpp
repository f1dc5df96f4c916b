/*
 * Compares JSON values by content, and gives their text and kind names. DeepEquals recurses
 * through arrays and objects, and treats integers as one kind however they are stored.
 */
#include "sdk/config/Json.h"

#include <cmath>
#include <cstdint>

namespace Nuvio::Sdk::Configuration {

namespace {

bool IsInteger(const Json& v) { return v.is_number_integer(); }

// The library stores integers as signed or unsigned 64-bit, so the same number can arrive in
// either form.
bool IntegersEqual(const Json& a, const Json& b) {
    const bool aUnsigned = a.is_number_unsigned();
    const bool bUnsigned = b.is_number_unsigned();
    if (aUnsigned == bUnsigned) {
        return aUnsigned ? a.get<uint64_t>() == b.get<uint64_t>() : a.get<int64_t>() == b.get<int64_t>();
    }
    const Json& s = aUnsigned ? b : a;  // the signed one
    const Json& u = aUnsigned ? a : b;
    const int64_t sv = s.get<int64_t>();
    // The sign test must come first: cast to unsigned, -1 would become 18446744073709551615 and
    // match that value.
    return sv >= 0 && static_cast<uint64_t>(sv) == u.get<uint64_t>();
}

}  // namespace

bool DeepEquals(const Json& a, const Json& b) {
    // Has to precede the type comparison, which would call a signed 5 and an unsigned 5 different.
    // An integer never equals a float, so 1 and 1.0 differ.
    if (IsInteger(a) || IsInteger(b)) return IsInteger(a) && IsInteger(b) && IntegersEqual(a, b);
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return true;
        case Json::value_t::boolean: return a.get<bool>() == b.get<bool>();
        case Json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            // NaN is unequal to itself, so without the second test a value holding NaN would
            // differ from its own copy.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Json::value_t::string: return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
        case Json::value_t::binary: return a == b;
        case Json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (!DeepEquals(a[i], b[i])) return false;
            }
            return true;
        }
        case Json::value_t::object: {
            // With equal sizes, finding each key of a in b proves the key sets are the same; key
            // order does not matter.
            if (a.size() != b.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                auto other = b.find(it.key());
                if (other == b.end() || !DeepEquals(it.value(), *other)) return false;
            }
            return true;
        }
        default: return false;
    }
}

// Here a null pointer means no value: two of them are equal, but one differs from a pointer to a
// JSON null.
bool DeepEquals(const Json* a, const Json* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return DeepEquals(*a, *b);
}

std::string DumpJson(const Json& value, int indent) {
    // Invalid UTF-8 is written as the replacement character instead of throwing, and other
    // non-ASCII text is kept unescaped. A negative indent gives a single line.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const char* JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "float";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        case Json::value_t::binary: return "binary";
        case Json::value_t::discarded: return "discarded";
    }
    return "unknown";
}

}  // namespace Nuvio::Sdk::Configuration
