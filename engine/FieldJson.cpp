/*
 * Converts between C++ fields in memory and JSON values, steered by run-time FieldType descriptors
 * rather than by code for each class. A visit function fills a FieldCollector with slots (name,
 * type, address); reading then walks the JSON members and looks up a slot for each, while writing
 * walks the slots and builds a JSON object. ReadValue and WriteValue switch on the field's kind
 * and call themselves again for lists, optionals and structs. Bad input is reported through
 * Problem with a FieldPath, a chain of stack nodes that ToString turns into text such as "a[2].x".
 */
#include "engine/FieldJson.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Color32.h"
#include "engine/ColorUtility.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/RectInt.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector2Int.h"
#include "engine/Vector3.h"
#include "engine/Vector3Int.h"
#include "engine/Vector4.h"

namespace engine {
namespace {

// ---- integers of any width ----

int64_t LoadInt(const void* p, uint8_t bytes, bool isSigned) {
    // The bytes are copied with memcpy, so the address needs no particular alignment or declared
    // type. The signed casts extend the sign: a byte 0xFF loads as -1 when signed and 255 when
    // unsigned. An unsigned 64-bit value comes back as the same bits, so its upper half looks
    // negative until the caller casts it.
    switch (bytes) {
        case 1: {
            uint8_t u;
            std::memcpy(&u, p, 1);
            return isSigned ? static_cast<int8_t>(u) : u;
        }
        case 2: {
            uint16_t u;
            std::memcpy(&u, p, 2);
            return isSigned ? static_cast<int16_t>(u) : u;
        }
        case 4: {
            uint32_t u;
            std::memcpy(&u, p, 4);
            // The int64_t cast matters: without it both branches would meet in uint32_t and a
            // signed -1 would come out as 4294967295. The narrower cases meet in int and need no
            // cast.
            return isSigned ? static_cast<int32_t>(u) : static_cast<int64_t>(u);
        }
        default: {
            int64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
    }
}

// Keeps just the low bytes of v and checks no range; for values that come from JSON numbers,
// ToInteger has to run first.
void StoreInt(void* p, uint8_t bytes, int64_t v) {
    switch (bytes) {
        case 1: {
            auto u = static_cast<uint8_t>(v);
            std::memcpy(p, &u, 1);
            break;
        }
        case 2: {
            auto u = static_cast<uint16_t>(v);
            std::memcpy(p, &u, 2);
            break;
        }
        case 4: {
            auto u = static_cast<uint32_t>(v);
            std::memcpy(p, &u, 4);
            break;
        }
        // Signed and unsigned 64-bit fields share this path, because v already holds the exact bit
        // pattern.
        default:
            std::memcpy(p, &v, 8);
            break;
    }
}

// Checks a JSON number against the integer's range; the value as int64 bits.
bool ToInteger(const Json& j, uint8_t bytes, bool isSigned, int64_t& out, std::string& why) {
    // On failure `why` is set and `out` stays untouched. The JSON library keeps unsigned, signed
    // and floating numbers as separate types, so each gets its own range test.
    const int bits = bytes * 8;
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        // For one byte this gives 127 when signed and 255 when unsigned. The 64-bit unsigned case
        // is picked out because shifting a 64-bit value by 64 is undefined.
        uint64_t max = isSigned ? (uint64_t{1} << (bits - 1)) - 1 : (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1);
        if (u > max) {
            why = "out of range";
            return false;
        }
        // An unsigned value above the int64 maximum turns negative here but keeps its bits, and
        // StoreInt writes those same eight bytes.
        out = static_cast<int64_t>(u);
        return true;
    }
    // is_number_integer is also true for unsigned numbers, so the unsigned branch has to stay
    // ahead of this one.
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (isSigned) {
            if (bits < 64) {
                // For two bytes max is 32767, and -max - 1 gives the lower limit -32768. At 64
                // bits every int64 fits, so the test is skipped.
                int64_t max = (int64_t{1} << (bits - 1)) - 1;
                if (v > max || v < -max - 1) {
                    why = "out of range";
                    return false;
                }
            }
        } else if (v < 0 || (bits < 64 && v > (int64_t{1} << bits) - 1)) {
            why = "out of range";
            return false;
        }
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A number written as 3.0 is accepted and 3.5 is not. The isfinite test is needed because
        // infinity equals its own floor.
        if (!std::isfinite(d) || d != std::floor(d)) {
            why = "not a whole number";
            return false;
        }
        // The limit lies just inside the int64 range (about 9.22e18), which keeps the cast below
        // defined.
        if (d < -9.2e18 || d > 9.2e18) {
            why = "out of range";
            return false;
        }
        // The second pass sees a signed integer and applies the width check there, so 300.0 for an
        // unsigned byte ends as "out of range". It cannot recurse further.
        return ToInteger(Json(static_cast<int64_t>(d)), bytes, isSigned, out, why);
    }
    why = "not a number";
    return false;
}

// ---- numeric tuples: [a, b, ...] or {"x": a, "y": b, ...} ----

// Reads `count` numbers (an array of min..count elements, or an object with the names);
// false when the value has another shape. Missing object members keep `out`.
bool ReadNumbers(const Json& j, const char* const* names, size_t count, size_t minArray, double* out) {
    if (j.is_array()) {
        // `out` is filled while the input is still being checked, so a false result may leave it
        // partly changed. Callers pass a scratch array and copy it to the field after success.
        if (j.size() < minArray || j.size() > count) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<double>();
        }
        return true;
    }
    if (j.is_object()) {
        // An empty object succeeds and changes nothing.
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t i = 0;
            while (i < count && it.key() != names[i]) ++i;
            // An unknown name or a non-number refuses the whole object, so a misspelt member is
            // not silently dropped.
            if (i == count || !it.value().is_number()) return false;
            out[i] = it.value().get<double>();
        }
        return true;
    }
    return false;
}

// The order of the names must match the order of the numbers in the callers' arrays. Two- and
// three-part values use the first names of this table through `count`.
constexpr const char* c_Xyzw[] = {"x", "y", "z", "w"};
constexpr const char* c_Rgba[] = {"r", "g", "b", "a"};
constexpr const char* c_RectNames[] = {"x", "y", "width", "height"};

// Built on the first call and then shared by reading and writing, so both sides agree on the
// names.
const EnumNameTable& WrapModeNames() {
    static const EnumNameTable table{{0, "Default"}, {1, "Once"}, {2, "Loop"}, {4, "PingPong"}, {8, "ClampForever"}};
    return table;
}

// Takes a name or an integer, but the integer must be in the table: 4 is accepted as PingPong and
// 3 is refused. `mode` is set only on success.
bool ReadWrapMode(const Json& j, WrapMode& mode) {
    int64_t v = 0;
    if (j.is_string()) {
        if (!WrapModeNames().ValueOf(j.get<std::string>(), v)) return false;
    } else if (j.is_number_integer()) {
        v = j.get<int64_t>();
        if (WrapModeNames().NameOf(v).empty()) return false;
    } else {
        return false;
    }
    mode = static_cast<WrapMode>(v);
    return true;
}

// A tangent may be "Infinity" / "-Infinity" (a step).
bool ReadCurveNumber(const Json& j, float& out) {
    // JSON has no literal for infinity, so the two strings stand in for it, matching what
    // CurveNumberToJson writes. Other strings are refused.
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity") {
            out = std::numeric_limits<float>::infinity();
            return true;
        }
        if (s == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    return false;
}

// Members missing from an object, and tangents missing from a two-number array, keep what `key`
// already held. A failure can leave `key` half filled, so the caller must discard it.
bool ReadKeyframe(const Json& j, Keyframe& key) {
    // This order is both the array layout and the order of c_Names below; the three must change
    // together.
    float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    if (j.is_array()) {
        // Tangents come as a pair or not at all, so an array of three is refused.
        if (j.size() != 2 && j.size() != 4) return false;
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadCurveNumber(j[i], *parts[i])) return false;
        return true;
    }
    if (!j.is_object()) return false;
    static constexpr const char* c_Names[] = {"time", "value", "inTangent", "outTangent"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        size_t i = 0;
        while (i < 4 && it.key() != c_Names[i]) ++i;
        if (i == 4) continue;  // editor extras (weights, modes) are ignored
        if (!ReadCurveNumber(it.value(), *parts[i])) return false;
    }
    return true;
}

// The curve of a JSON value, or an error text.
bool ReadCurve(const Json& j, AnimationCurve& curve, std::string& why) {
    // Accepts a bare list of keys or an object holding "keys" and optional wrap modes. The modes
    // start from the curve's current ones, so a bare list, or an object that leaves them out,
    // keeps them.
    const Json* keys = &j;
    WrapMode pre = curve.PreWrapMode();
    WrapMode post = curve.PostWrapMode();
    if (j.is_object()) {
        auto k = j.find("keys");
        if (k == j.end()) {
            why = "a curve object needs \"keys\"";
            return false;
        }
        // Points into `j`, so both shapes share the loop below without copying the list.
        keys = &*k;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "keys") continue;
            if (it.key() == "preWrapMode" || it.key() == "postWrapMode") {
                if (!ReadWrapMode(it.value(), it.key() == "preWrapMode" ? pre : post)) {
                    why = "unknown wrap mode " + DescribeJson(it.value());
                    return false;
                }
                continue;
            }
            // Stricter than ReadKeyframe: here an unexpected member fails the whole curve.
            why = "unknown curve member \"" + it.key() + "\"";
            return false;
        }
    }
    if (!keys->is_array()) {
        why = "expected a list of keys or {\"keys\": [...]}, got " + DescribeJson(j);
        return false;
    }
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        // A fresh key for each element stops a two-number key from picking up the tangents of the
        // one before it.
        Keyframe key;
        if (!ReadKeyframe((*keys)[i], key)) {
            why = "key " + std::to_string(i) + " should be [time, value(, inTangent, outTangent)] or an object, got " +
                  DescribeJson((*keys)[i]);
            return false;
        }
        read.push_back(key);
    }
    // The curve is changed only now, once all keys and modes have been read, so the error returns
    // above leave it as it was.
    curve.SetKeys(std::move(read));
    curve.SetPreWrapMode(pre);
    curve.SetPostWrapMode(post);
    return true;
}

// Infinities are caught first because FloatToJson would turn them into null and the step would be
// lost.
Json CurveNumberToJson(float v) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return FloatToJson(v);
}

}  // namespace

// ---- shared helpers ----

std::string FieldPath::ToString() const {
    // Nodes link from child to parent, so they are gathered leaf first and then printed in
    // reverse.
    std::vector<const FieldPath*> chain;
    for (const FieldPath* p = this; p; p = p->parent) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const FieldPath* p = *it;
        // A non-negative index marks a list element and prints without a dot. A field "a", element
        // 2 and member "x" give "a[2].x".
        if (p->index >= 0) {
            out += "[" + std::to_string(p->index) + "]";
        } else {
            if (!out.empty()) out += '.';
            out += p->name;
        }
    }
    return out;
}

// Gives the "got ..." half of an error message. Lists and objects are named only by kind, since
// their contents could be very long.
std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = value.get<std::string>();
            // Cuts after 40 bytes, so a large text in the input does not swamp the message.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "a text (\"" + s + "\")";
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number (" + value.dump() + ")";
        default:
            return "an unsupported value";
    }
}

// Goes through the shortest decimal text that identifies the float. Widening 0.1f directly would
// show up in the JSON as 0.10000000149011612, while "0.1" parsed as a double stays 0.1. NaN and
// infinity have no JSON number and become null.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest form of a float takes well under 32 characters, so the result of to_chars is
    // not checked for lack of space.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = 0.0;
    std::from_chars(buffer, result.ptr, d);
    return d;
}

// A linear search over all game objects and their components, so its cost grows with the scene.
// The result is a borrowed pointer, or null when no live object has the id.
Object* FindLiveObjectByInstanceId(int64_t id) {
    const auto* all = detail::AllGameObjects();
    if (!all) return nullptr;
    for (const auto& go : *all) {
        // Skipping a destroyed game object skips its components too, even one that is not itself
        // marked destroyed.
        if (go->IsDestroyed()) continue;
        if (go->GetInstanceID() == id) return go.get();
        for (int32_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (!c->IsDestroyed() && c->GetInstanceID() == id) return c;
        }
    }
    return nullptr;
}

// ---- reading ----

void FieldReader::Expected(const FieldPath& path, std::string_view what, const Json& got) {
    // Common wording for a value of the wrong shape. It returns void, which lets ReadValue report
    // and leave in one statement with `return Expected(...)`.
    Problem(&path, "expected " + std::string(what) + ", got " + DescribeJson(got));
}

// The JSON drives the loop, not the fields, so a field the JSON does not mention keeps its present
// value.
void FieldReader::ReadObject(const FieldCollector& fields, const Json& object, const FieldPath* parent) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldSlot* slot = fields.Find(it.key());
        // The path lives on the stack and refers to the JSON key or the slot's name without owning
        // it. Nested reads point back at it, so it must not be kept after the call.
        FieldPath path{parent, slot ? slot->name : std::string_view(it.key())};
        if (!slot) {
            if (m_reportUnknown) Problem(&path, "no such field");
            continue;
        }
        ReadValue(*slot->type, slot->value, it.value(), path);
    }
}

void FieldReader::ReadObject(void* value, void (*visit)(void*, FieldVisitor&), const Json& object,
                             const FieldPath* parent) {
    // The collector holds addresses inside `value`, so the object must stay in place until the
    // read is over.
    FieldCollector fields;
    visit(value, fields);
    ReadObject(fields, object, parent);
}

// `v` must point to an object of exactly the type that `t` describes, since the casts below are
// not checked. What null does depends on the kind: it empties strings, lists, optionals and
// references, leaves structs alone, and is an error for the plain value kinds.
void FieldReader::ReadValue(const FieldType& t, void* v, const Json& j, const FieldPath& path) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return Expected(path, "true or false", j);
            *static_cast<bool*>(v) = j.get<bool>();
            return;
        case FieldKind::Integer: {
            int64_t n = 0;
            std::string why;
            if (!ToInteger(j, t.intBytes, t.intSigned, n, why)) {
                // Separates a wrong type from a number that does not fit, as only the second has a
                // useful `why`: 5.5 is reported with "(not a whole number)".
                if (!j.is_number()) return Expected(path, "a whole number", j);
                return Problem(&path, "expected a whole number that fits the field, got " + DescribeJson(j) + " (" +
                                          why + ")");
            }
            StoreInt(v, t.intBytes, n);
            return;
        }
        case FieldKind::Float:
            if (!j.is_number()) return Expected(path, "a number", j);
            *static_cast<float*>(v) = static_cast<float>(j.get<double>());
            return;
        case FieldKind::Double:
            if (!j.is_number()) return Expected(path, "a number", j);
            *static_cast<double*>(v) = j.get<double>();
            return;
        case FieldKind::String:
            if (j.is_null()) {
                static_cast<std::string*>(v)->clear();
                return;
            }
            if (!j.is_string()) return Expected(path, "a text", j);
            *static_cast<std::string*>(v) = j.get<std::string>();
            return;
        case FieldKind::Enum: {
            int64_t n = 0;
            // A text is looked up in the enum's name table, which not every enum type supplies. On
            // a miss the message lists the known names.
            if (j.is_string()) {
                const EnumNameTable* names = t.enumNames ? t.enumNames() : nullptr;
                if (!names) return Problem(&path, "this field takes its value by number, got " + DescribeJson(j));
                if (!names->ValueOf(j.get_ref<const std::string&>(), n)) {
                    std::string known;
                    for (const auto& [value, name] : names->Entries()) known += (known.empty() ? "" : ", ") + std::string(name);
                    return Problem(&path, "unknown value \"" + j.get<std::string>() + "\" (one of: " + known + ")");
                }
            } else {
                // A number is checked only against the width of the underlying integer, so a value
                // without a name is accepted, unlike in ReadWrapMode.
                std::string why;
                if (!ToInteger(j, t.intBytes, t.intSigned, n, why)) return Expected(path, "a value name or number", j);
            }
            StoreInt(v, t.intBytes, n);
            return;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            size_t n = t.kind == FieldKind::Vector2 ? 2 : t.kind == FieldKind::Vector3 ? 3 : 4;
            auto* f = static_cast<float*>(v);  // x, y(, z, w) in order
            // Starting from the current components means {"y": 5} changes y alone. An array must
            // supply exactly n numbers.
            double d[4] = {f[0], f[1], n > 2 ? f[2] : 0.0, n > 3 ? f[3] : 0.0};
            if (!ReadNumbers(j, c_Xyzw, n, n, d)) {
                return Expected(path, n == 2 ? "[x, y] or {\"x\", \"y\"}" : n == 3 ? "[x, y, z] or {\"x\", \"y\", \"z\"}"
                                                                                    : "[x, y, z, w] or {\"x\", ..., \"w\"}",
                                j);
            }
            for (size_t i = 0; i < n; ++i) f[i] = static_cast<float>(d[i]);
            return;
        }
        case FieldKind::Vector2Int:
        case FieldKind::Vector3Int: {
            size_t n = t.kind == FieldKind::Vector2Int ? 2 : 3;
            auto* p = static_cast<int32_t*>(v);
            double d[3] = {double(p[0]), double(p[1]), n > 2 ? double(p[2]) : 0.0};
            bool ok = ReadNumbers(j, c_Xyzw, n, n, d);
            // The range is checked before the cast below, because converting a double that does
            // not fit in int32_t is undefined. 2.0 passes, 2.5 fails.
            for (size_t i = 0; ok && i < n; ++i) ok = d[i] == std::floor(d[i]) && std::fabs(d[i]) < 2147483648.0;
            if (!ok) return Expected(path, n == 2 ? "whole numbers [x, y]" : "whole numbers [x, y, z]", j);
            for (size_t i = 0; i < n; ++i) p[i] = static_cast<int32_t>(d[i]);
            return;
        }
        case FieldKind::Quaternion: {
            auto* q = static_cast<Quaternion*>(v);
            // Four numbers, or an object with "w", mean a quaternion; other shapes are tried as
            // Euler angles. {"x": 90} is therefore a rotation of 90 about x and not a change to
            // the stored x component.
            bool raw = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("w"));
            if (raw) {
                double d[4] = {q->x, q->y, q->z, q->w};
                // Leaves the switch for the shared error at the end of the function, which names
                // both accepted shapes.
                if (!ReadNumbers(j, c_Xyzw, 4, 4, d)) break;
                *q = Quaternion::Normalize(Quaternion(float(d[0]), float(d[1]), float(d[2]), float(d[3])));
                return;
            }
            // The angles start at zero and not at the current value, because the stored quaternion
            // components are not angles.
            double e[3] = {0.0, 0.0, 0.0};
            if (!ReadNumbers(j, c_Xyzw, 3, 3, e)) break;
            *q = Quaternion::Euler(float(e[0]), float(e[1]), float(e[2]));
            return;
        }
        case FieldKind::Color: {
            auto* c = static_cast<Color*>(v);
            if (j.is_string()) {
                Color parsed;
                if (!ColorUtility::TryParseHtmlString(j.get_ref<const std::string&>(), parsed))
                    return Expected(path, "a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)])", j);
                *c = parsed;
                return;
            }
            // Alpha missing from an array means opaque (1.0), whereas alpha missing from an object
            // keeps the current one. That is also why an array may have three numbers.
            double d[4] = {c->r, c->g, c->b, j.is_array() ? 1.0 : c->a};
            if (!ReadNumbers(j, c_Rgba, 4, 3, d)) return Expected(path, "a colour ([r, g, b(, a)] or \"#RRGGBB\")", j);
            *c = Color(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
            return;
        }
        case FieldKind::Color32: {
            auto* c = static_cast<Color32*>(v);
            if (j.is_string()) {
                Color parsed;
                if (!ColorUtility::TryParseHtmlString(j.get_ref<const std::string&>(), parsed))
                    return Expected(path, "a colour (\"#RRGGBB\" or [r, g, b(, a)] of 0..255)", j);
                *c = Color32(parsed);
                return;
            }
            // Same alpha rule as for Color, on the 0..255 scale.
            double d[4] = {double(c->r), double(c->g), double(c->b), j.is_array() ? 255.0 : double(c->a)};
            bool ok = ReadNumbers(j, c_Rgba, 4, 3, d);
            // All four parts must be whole and within a byte before the casts; 0.5, fine for a
            // Color, is refused here.
            for (size_t i = 0; ok && i < 4; ++i) ok = d[i] >= 0 && d[i] <= 255 && d[i] == std::floor(d[i]);
            if (!ok) return Expected(path, "a colour ([r, g, b(, a)] of 0..255 or \"#RRGGBB\")", j);
            *c = Color32(uint8_t(d[0]), uint8_t(d[1]), uint8_t(d[2]), uint8_t(d[3]));
            return;
        }
        case FieldKind::Rect: {
            auto* r = static_cast<Rect*>(v);
            // Seeded with the current rectangle, so {"width": 10} leaves the position and height
            // alone.
            double d[4] = {r->x, r->y, r->width, r->height};
            if (!ReadNumbers(j, c_RectNames, 4, 4, d)) return Expected(path, "[x, y, width, height] or an object of them", j);
            *r = Rect(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
            return;
        }
        case FieldKind::RectInt: {
            auto* r = static_cast<RectInt*>(v);
            double d[4] = {double(r->x), double(r->y), double(r->width), double(r->height)};
            bool ok = ReadNumbers(j, c_RectNames, 4, 4, d);
            // Checked before the int32_t casts for the same reason as the integer vectors.
            for (size_t i = 0; ok && i < 4; ++i) ok = d[i] == std::floor(d[i]) && std::fabs(d[i]) < 2147483648.0;
            if (!ok) return Expected(path, "whole numbers [x, y, width, height]", j);
            *r = RectInt(int32_t(d[0]), int32_t(d[1]), int32_t(d[2]), int32_t(d[3]));
            return;
        }
        case FieldKind::Curve: {
            // Works on a copy, which hands ReadCurve the current wrap modes and leaves the field
            // untouched if the JSON is refused.
            AnimationCurve curve = *static_cast<AnimationCurve*>(v);
            std::string why;
            if (!ReadCurve(j, curve, why)) return Problem(&path, why);
            *static_cast<AnimationCurve*>(v) = std::move(curve);
            return;
        }
        case FieldKind::LayerMask: {
            auto* mask = static_cast<LayerMask*>(v);
            // A number is taken as the raw bits, so -1 and 4294967295 both select all 32 layers.
            if (j.is_number_integer()) {
                *mask = LayerMask(static_cast<int32_t>(j.get<int64_t>()));
                return;
            }
            std::vector<std::string> names;
            if (j.is_string()) {
                names.push_back(j.get<std::string>());
            } else if (j.is_array()) {
                for (const auto& e : j) {
                    if (!e.is_string()) return Expected(path, "a list of layer names", j);
                    names.push_back(e.get<std::string>());
                }
            } else {
                return Expected(path, "a layer mask (a number or a list of layer names)", j);
            }
            // Bits are gathered apart from the field, so one unknown name leaves the old mask in
            // place. Layers 0 and 3 give 1 | 8 = 9, a repeated name changes nothing, and an empty
            // list gives 0.
            uint32_t bits = 0;
            for (const auto& name : names) {
                int32_t layer = LayerMask::NameToLayer(name);
                if (layer < 0) return Problem(&path, "unknown layer \"" + name + "\"");
                bits |= 1u << layer;
            }
            *mask = LayerMask(static_cast<int32_t>(bits));
            return;
        }
        case FieldKind::List: {
            if (j.is_null()) {
                t.resize(v, 0);
                return;
            }
            if (!j.is_array()) return Expected(path, "a list", j);
            // The list takes the JSON's length before the loop, since t.at needs element i to
            // exist.
            t.resize(v, j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                // Has an index and no name, so the list's own name comes from the parent node and
                // the text reads "name[i]".
                FieldPath element{&path, {}, static_cast<int64_t>(i)};
                ReadValue(*t.element, t.at(v, i), j[i], element);
            }
            return;
        }
        case FieldKind::Optional:
            if (j.is_null()) {
                t.resize(v, 0);
                return;
            }
            // The value must exist before the inner read can fill it. The same path is passed on,
            // so a message names the field itself and not an extra level.
            t.resize(v, 1);
            ReadValue(*t.element, t.at(v, 0), j, path);
            return;
        case FieldKind::Struct:
            // Null leaves the struct's fields as they are rather than resetting them.
            if (j.is_null()) return;
            if (!j.is_object()) return Expected(path, "an object", j);
            ReadObject(v, t.visit, j, &path);
            return;
        case FieldKind::AssetRef:
            // An empty path counts as no asset, the same as null, and never reaches the loader.
            if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
                t.assign(v, nullptr);
                return;
            }
            return ReadAssetRef(t, v, j, path);
        case FieldKind::ObjectRef:
            if (j.is_null()) {
                t.assign(v, nullptr);
                return;
            }
            return ReadObjectRef(t, v, j, path);
        case FieldKind::TemplateRef:
            if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
                t.assign(v, nullptr);
                return;
            }
            return ReadTemplateRef(t, v, j, path);
    }
    // Quaternion shapes that did not read.
    Expected(path, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", j);
}

// Resolves the {"instanceID": n} form that WriteObjectRef produces. A missing object and an object
// of the wrong type get separate messages.
void FieldReader::ReadObjectRef(const FieldType& t, void* v, const Json& j, const FieldPath& path) {
    // For a value that is not an object, `id` is set to end(), and the test below then stops
    // before following it.
    auto id = j.is_object() ? j.find("instanceID") : j.end();
    if (id == j.end() || !id->is_number_integer()) return Expected(path, "{\"instanceID\": n}", j);
    Object* target = FindLiveObjectByInstanceId(id->get<int64_t>());
    if (!target) return Problem(&path, "no live object with instance id " + id->dump());
    if (!t.assign(v, target)) Problem(&path, "object " + id->dump() + " is not of the field's type");
}

// The path is the only link to the asset. A failed load returns before assign is called, so the
// reference keeps its earlier target.
void FieldReader::ReadAssetRef(const FieldType& t, void* v, const Json& j, const FieldPath& path) {
    if (!j.is_string()) return Expected(path, "a resource path", j);
    const auto& resourcePath = j.get_ref<const std::string&>();
    Asset* asset = Resources::LoadAsset(resourcePath, t.makeRecord);
    if (!asset) return Problem(&path, "asset \"" + resourcePath + "\" not found");
    // assign returns false when the loaded asset does not suit the field's declared type.
    if (!t.assign(v, asset)) Problem(&path, "asset \"" + resourcePath + "\" is not of the field's type");
}

// Works like ReadAssetRef, but passes no record maker to the loader and leaves it to assign to
// refuse an asset that is not a template.
void FieldReader::ReadTemplateRef(const FieldType& t, void* v, const Json& j, const FieldPath& path) {
    if (!j.is_string()) return Expected(path, "a template's resource path", j);
    const auto& resourcePath = j.get_ref<const std::string&>();
    Asset* asset = Resources::LoadAsset(resourcePath, nullptr);
    if (!asset) return Problem(&path, "template \"" + resourcePath + "\" not found");
    if (!t.assign(v, asset)) Problem(&path, "\"" + resourcePath + "\" is not a template");
}

// ---- writing ----

Json FieldWriter::WriteObject(const FieldCollector& fields) {
    // Starts as an object so that a value without fields writes {} and not null.
    Json out = Json::object();
    for (const auto& f : fields.Fields()) out[std::string(f.name)] = WriteValue(*f.type, f.value);
    return out;
}

Json FieldWriter::WriteObject(const void* value, void (*visit)(void*, FieldVisitor&)) {
    FieldCollector fields;
    // The visit function serves reading as well and so takes a mutable pointer. The collector is
    // used here only to find the fields, whose values are then read through const pointers.
    visit(const_cast<void*>(value), fields);
    return WriteObject(fields);
}

// Writes the id and not the object's contents, so objects that refer to each other cannot cause
// endless recursion.
Json FieldWriter::WriteObjectRef(const Object* object) {
    if (!object) return nullptr;
    return Json{{"instanceID", object->GetInstanceID()}};
}

Json FieldWriter::WriteAssetRef(const Asset* asset) {
    // An asset without a path is written as null, because a path is all that ReadAssetRef could
    // find it by.
    if (!asset || asset->Path().empty()) return nullptr;
    return asset->Path();
}

// The counterpart of ReadValue, with the same demand that `v` match `t`. Where reading accepts
// several shapes this picks one: vectors, colours and rectangles, for instance, go out as objects
// with named members.
Json FieldWriter::WriteValue(const FieldType& t, const void* v) {
    switch (t.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v);
        case FieldKind::Integer: {
            int64_t n = LoadInt(v, t.intBytes, t.intSigned);
            // Undoes the signed view from LoadInt: a 64-bit field with all bits set loads as -1
            // and is written as 18446744073709551615.
            if (!t.intSigned) return static_cast<uint64_t>(n);
            return n;
        }
        case FieldKind::Float:
            return FloatToJson(*static_cast<const float*>(v));
        case FieldKind::Double: {
            double d = *static_cast<const double*>(v);
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case FieldKind::String:
            return *static_cast<const std::string*>(v);
        case FieldKind::Enum: {
            int64_t n = LoadInt(v, t.intBytes, t.intSigned);
            // A value without a name falls through to its number, which ReadValue accepts for
            // enums too.
            if (t.enumNames) {
                std::string_view name = t.enumNames()->NameOf(n);
                if (!name.empty()) return std::string(name);
            }
            return n;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            size_t n = t.kind == FieldKind::Vector2 ? 2 : t.kind == FieldKind::Vector3 ? 3 : 4;
            const auto* f = static_cast<const float*>(v);
            Json out = Json::object();
            for (size_t i = 0; i < n; ++i) out[c_Xyzw[i]] = FloatToJson(f[i]);
            return out;
        }
        case FieldKind::Vector2Int:
        case FieldKind::Vector3Int: {
            size_t n = t.kind == FieldKind::Vector2Int ? 2 : 3;
            const auto* p = static_cast<const int32_t*>(v);
            Json out = Json::object();
            for (size_t i = 0; i < n; ++i) out[c_Xyzw[i]] = p[i];
            return out;
        }
        case FieldKind::Quaternion: {
            const auto* q = static_cast<const Quaternion*>(v);
            // Writing "w" makes ReadValue take this as a quaternion and not as Euler angles.
            return Json{{"x", FloatToJson(q->x)}, {"y", FloatToJson(q->y)}, {"z", FloatToJson(q->z)}, {"w", FloatToJson(q->w)}};
        }
        case FieldKind::Color: {
            const auto* c = static_cast<const Color*>(v);
            return Json{{"r", FloatToJson(c->r)}, {"g", FloatToJson(c->g)}, {"b", FloatToJson(c->b)}, {"a", FloatToJson(c->a)}};
        }
        case FieldKind::Color32: {
            const auto* c = static_cast<const Color32*>(v);
            return Json{{"r", c->r}, {"g", c->g}, {"b", c->b}, {"a", c->a}};
        }
        case FieldKind::Rect: {
            const auto* r = static_cast<const Rect*>(v);
            return Json{{"x", FloatToJson(r->x)}, {"y", FloatToJson(r->y)}, {"width", FloatToJson(r->width)},
                        {"height", FloatToJson(r->height)}};
        }
        case FieldKind::RectInt: {
            const auto* r = static_cast<const RectInt*>(v);
            return Json{{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}};
        }
        case FieldKind::Curve: {
            const auto* curve = static_cast<const AnimationCurve*>(v);
            Json keys = Json::array();
            for (const Keyframe& k : curve->Keys()) {
                keys.push_back(Json{{"time", CurveNumberToJson(k.time)},
                                    {"value", CurveNumberToJson(k.value)},
                                    {"inTangent", CurveNumberToJson(k.inTangent)},
                                    {"outTangent", CurveNumberToJson(k.outTangent)}});
            }
            // A mode outside the table is written as its plain number.
            auto wrapName = [](WrapMode m) -> Json {
                std::string_view name = WrapModeNames().NameOf(static_cast<int64_t>(m));
                return name.empty() ? Json(static_cast<int64_t>(m)) : Json(std::string(name));
            };
            return Json{{"keys", std::move(keys)},
                        {"preWrapMode", wrapName(curve->PreWrapMode())},
                        {"postWrapMode", wrapName(curve->PostWrapMode())}};
        }
        case FieldKind::LayerMask:
            // Writes the mask's number rather than layer names, so reading it back needs no name
            // lookup.
            return static_cast<const LayerMask*>(v)->Value();
        case FieldKind::List: {
            Json out = Json::array();
            size_t n = t.size(v);
            // t.at takes a mutable pointer because reading uses it too; the elements are not
            // changed here.
            for (size_t i = 0; i < n; ++i) out.push_back(WriteValue(*t.element, t.at(const_cast<void*>(v), i)));
            return out;
        }
        case FieldKind::Optional:
            if (t.size(v) == 0) return nullptr;
            return WriteValue(*t.element, t.at(const_cast<void*>(v), 0));
        case FieldKind::Struct:
            return WriteObject(v, t.visit);
        case FieldKind::AssetRef:
            // The cast yields null for an empty reference or for an object that is not an Asset,
            // and WriteAssetRef turns that into JSON null.
            return WriteAssetRef(dynamic_cast<const Asset*>(t.get(v)));
        case FieldKind::ObjectRef:
            return WriteObjectRef(t.get(v));
        case FieldKind::TemplateRef:
            return WriteAssetRef(dynamic_cast<const Asset*>(t.get(v)));
    }
    // Each case above returns, so this is reached only by a kind value that has no case.
    return nullptr;
}

}  // namespace engine
