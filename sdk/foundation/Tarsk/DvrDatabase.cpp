/*
 * Sorts remote JSON values into typed stores. Each pair goes through UpdateOne, which stops if the
 * token equals the one in Raw, and otherwise drops an entry of another kind before writing the raw
 * token and then the typed value. Typed values are written twice, to this database's stores and to
 * the static DynamicVariable<T> stores, so a new kind needs a case in both UpdateOne and
 * RemoveTyped.
 */
#include "sdk/foundation/Tarsk/DvrDatabase.h"

#include <limits>

#include "platform/text/TextUtil.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"

namespace RavuvEvora::Tarsk {
namespace {

using json = nlohmann::json;

bool IsInteger(const json& t) { return t.is_number_integer(); }  // signed or unsigned

// For a mixed pair the sign is checked before the cast, which would otherwise make signed -1 equal
// to unsigned 18446744073709551615. Signed 5 and unsigned 5 are equal.
bool IntegersEqual(const json& a, const json& b) {
    if (a.is_number_unsigned() && b.is_number_unsigned()) return a.get<uint64_t>() == b.get<uint64_t>();
    if (a.is_number_unsigned() != b.is_number_unsigned()) {
        const json& u = a.is_number_unsigned() ? a : b;
        const json& s = a.is_number_unsigned() ? b : a;
        auto sv = s.get<int64_t>();
        return sv >= 0 && static_cast<uint64_t>(sv) == u.get<uint64_t>();
    }
    return a.get<int64_t>() == b.get<int64_t>();
}

// Expects an integer token and leaves out untouched when it returns false. Unsigned tokens are
// compared as uint64_t, since values above the int64_t range would turn negative in the signed
// branch. 2147483647 fits, 2147483648 does not.
bool FitsInt32(const json& t, int32_t& out) {
    if (t.is_number_unsigned()) {
        auto v = t.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    auto v = t.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool JsonTokenEquals::operator()(const json& a, const json& b) const {
    // Integers come first because signed and unsigned tokens have different type() values and
    // would fail the next test.
    if (IsInteger(a) || IsInteger(b)) return IsInteger(a) && IsInteger(b) && IntegersEqual(a, b);
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!(*this)(a[i], b[i])) return false;
            return true;
        }
        case json::value_t::object: {
            // With equal sizes, finding each key of a in b proves that the key sets match, so b
            // needs no pass of its own.
            if (a.size() != b.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                auto other = b.find(it.key());
                if (other == b.end() || !(*this)(it.value(), *other)) return false;
            }
            return true;
        }
        default: return a == b;
    }
}

DvrDatabase::StoreKind DvrDatabase::KindOf(const json& token) {
    switch (token.type()) {
        case json::value_t::object:
        case json::value_t::array:
        case json::value_t::string: return StoreKind::String;
        case json::value_t::boolean: return StoreKind::Boolean;
        case json::value_t::number_float: return StoreKind::Double;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            int32_t unused = 0;
            // An integer outside the 32-bit range, such as 3000000000, gets no typed store.
            return FitsInt32(token, unused) ? StoreKind::Int : StoreKind::None;
        }
        default: return StoreKind::None;
    }
}

std::string DvrDatabase::TypeName(const json& token) {
    switch (token.type()) {
        case json::value_t::null: return "Null";
        case json::value_t::object: return "Object";
        case json::value_t::array: return "Array";
        case json::value_t::string: return "String";
        case json::value_t::boolean: return "Boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "Integer";
        case json::value_t::number_float: return "Float";
        case json::value_t::binary: return "Bytes";
        case json::value_t::discarded: return "Undefined";
    }
    return "Undefined";
}

// Keys absent from an update keep their values. Of two keys with the same folded form, such as
// B_SPEED and speed, the later pair wins.
void DvrDatabase::Update(const std::vector<std::pair<std::string, json>>& variables) {
    for (auto& [key, value] : variables) UpdateOne(key, value);
}

void DvrDatabase::Update(const json& variables) {
    if (!variables.is_object()) {
        Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
            ->LogWarning("Remote variables update ignored: expected a JSON object, got " + TypeName(variables) + ".");
        return;
    }
    for (auto it = variables.begin(); it != variables.end(); ++it) UpdateOne(it.key(), it.value());
}

void DvrDatabase::UpdateOne(const std::string& key, const json& value) {
    std::shared_ptr<DvrCollection<json, JsonTokenEquals>::Value> raw;
    StoreKind previous = StoreKind::None;
    if (Raw.TryGet(key, raw)) {
        if (JsonTokenEquals{}(raw->Value(), value)) return;
        previous = KindOf(raw->Value());
    }
    StoreKind kind = KindOf(value);
    // Also runs when the new kind is None: a key going from 5 to null loses its int entry, and
    // reads fall back to their defaults.
    if (previous != StoreKind::None && previous != kind) RemoveTyped(previous, key);
    // Written for kind None too, so an unsupported token is warned about once and not again until
    // it changes.
    Raw.AddOrSet(key, value);

    const std::string upper = platform::ToUpperInvariant(key);
    switch (kind) {
        case StoreKind::String: {
            // dump() would put quotes round a plain string, so it serves only objects and arrays.
            std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            Strings.AddOrSet(key, text);
            DynamicVariable<std::string>::Set(upper, std::move(text));
            break;
        }
        case StoreKind::Boolean:
            Booleans.AddOrSet(key, value.get<bool>());
            DynamicVariable<bool>::Set(upper, value.get<bool>());
            break;
        case StoreKind::Int: {
            int32_t v = 0;
            FitsInt32(value, v);
            Ints.AddOrSet(key, v);
            DynamicVariable<int32_t>::Set(upper, v);
            break;
        }
        case StoreKind::Double:
            Doubles.AddOrSet(key, value.get<double>());
            DynamicVariable<double>::Set(upper, value.get<double>());
            break;
        case StoreKind::None:
            Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
                ->LogWarning("Cannot recognize standard type " + TypeName(value) +
                             " : please get in touch with your publishing manager.");
            break;
    }
}

// The stores fold the key themselves, so the form as received also finds the entry written under
// the upper-cased key. Removal raises no change event; whoever still holds the observable keeps
// its last value.
void DvrDatabase::RemoveTyped(StoreKind kind, const std::string& key) {
    switch (kind) {
        case StoreKind::String:
            Strings.Remove(key);
            DynamicVariable<std::string>::Store().Remove(key);
            break;
        case StoreKind::Boolean:
            Booleans.Remove(key);
            DynamicVariable<bool>::Store().Remove(key);
            break;
        case StoreKind::Int:
            Ints.Remove(key);
            DynamicVariable<int32_t>::Store().Remove(key);
            break;
        case StoreKind::Double:
            Doubles.Remove(key);
            DynamicVariable<double>::Store().Remove(key);
            break;
        case StoreKind::None: break;
    }
}

// Emptying Raw as well leaves the next update no earlier tokens to match, so its values are
// written again. The static DynamicVariable<T> stores are not touched.
void DvrDatabase::Clear() {
    Booleans.Clear();
    Ints.Clear();
    Doubles.Clear();
    Strings.Clear();
    Raw.Clear();
}

}  // namespace RavuvEvora::Tarsk
