#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Ref.h"

namespace engine {

class AnimationCurve;
class Asset;
class LayerMask;
class Object;
class Template;
struct Color;
struct Color32;
struct Quaternion;
struct Rect;
struct RectInt;
struct Vector2;
struct Vector2Int;
struct Vector3;
struct Vector3Int;
struct Vector4;
template <class T>
class TemplateRef;
class FieldVisitor;
struct FieldType;

// The description of a field type (one static instance per type).
template <class T>
const FieldType& FieldTypeOf();

// What a designer-set field holds, as far as content and JSON are concerned.
enum class FieldKind : uint8_t {
    Bool,
    Integer,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Vector2Int,
    Vector3Int,
    Quaternion,
    Color,
    Color32,
    Rect,
    RectInt,
    Curve,
    LayerMask,
    List,         // std::vector<T>
    Optional,     // std::optional<T>: absent or null reads as none
    Struct,       // a plain type with its own Fields(FieldVisitor&)
    AssetRef,     // Ref<T> of an asset type: a resource path
    ObjectRef,    // Ref<T> of an object, a component or an interface: inside the same document
    TemplateRef,  // TemplateRef<T>: a resource path
};

// How the engine reads, writes and walks one C++ type of field. Built once per type by
// FieldTypeOf<T>(); readers and writers work from it alone.
struct FieldType {
    FieldKind kind;
    const std::type_info* cppType = nullptr;  // the field's own type
    // Integer and Enum: the stored integer.
    uint8_t intBytes = 0;
    bool intSigned = false;
    const EnumNameTable* (*enumNames)() = nullptr;  // null: by number only
    // List and Optional: the element type and access to the elements.
    const FieldType* element = nullptr;
    size_t (*size)(const void* value) = nullptr;       // Optional: 0 or 1
    void (*resize)(void* value, size_t count) = nullptr;  // Optional: 0 resets, 1 makes one (if none)
    void* (*at)(void* value, size_t index) = nullptr;
    // Struct: lists the value's fields.
    void (*visit)(void* value, FieldVisitor& visitor) = nullptr;
    // References: the referenced object (null when none or destroyed), and assignment,
    // which is false (and leaves the field) when the candidate is not of the target type.
    // Assigning null clears the field.
    const Object* (*get)(const void* value) = nullptr;
    bool (*assign)(void* value, Object* candidate) = nullptr;
    const std::type_info* targetType = nullptr;  // the T of Ref<T> / TemplateRef<T>
    // AssetRef: makes the asset when it is known by name only (records such as sprites).
    Asset* (*makeRecord)() = nullptr;
};

// Walks the designer-set fields of a component, a data asset or a plain structure. Each
// type lists its fields once:
//
//   void Fields(engine::FieldVisitor& v) override {
//       v.Field("m_Speed", m_Speed);
//       v.Field("m_Target", m_Target);  // engine::Ref<engine::Transform>
//   }
//
// The name is the key in content and JSON, matched exactly; pass a string literal (it
// must outlive the visit). The visitor serves content loading, the JSON utility, cloning
// and debugging.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value);

    virtual void Visit(std::string_view name, const FieldType& type, void* value) = 0;
};

namespace detail {

template <class T>
Asset* MakeRecord();  // engine/RecordAsset.h

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsTemplateRef : std::false_type {};
template <class T>
struct IsTemplateRef<TemplateRef<T>> : std::true_type {
    using Target = T;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class E>
concept HasEnumNames = requires(E e) {
    { OutpostEnumNames(e) } -> std::convertible_to<const EnumNameTable&>;
};
template <class T>
inline constexpr bool c_AlwaysFalse = false;

template <class T>
FieldType MakeFieldType() {
    FieldType t{FieldKind::Bool};
    t.cppType = &typeid(T);
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        t.kind = FieldKind::Integer;
        t.intBytes = sizeof(T);
        t.intSigned = std::is_signed_v<T>;
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        t.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        t.kind = FieldKind::Enum;
        t.intBytes = sizeof(U);
        t.intSigned = std::is_signed_v<U>;
        if constexpr (HasEnumNames<T>) t.enumNames = [] { return &OutpostEnumNames(T{}); };
    } else if constexpr (std::is_same_v<T, Vector2>) {
        t.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        t.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        t.kind = FieldKind::Vector4;
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        t.kind = FieldKind::Vector2Int;
    } else if constexpr (std::is_same_v<T, Vector3Int>) {
        t.kind = FieldKind::Vector3Int;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        t.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<T, Color32>) {
        t.kind = FieldKind::Color32;
    } else if constexpr (std::is_same_v<T, Rect>) {
        t.kind = FieldKind::Rect;
    } else if constexpr (std::is_same_v<T, RectInt>) {
        t.kind = FieldKind::RectInt;
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        t.kind = FieldKind::Curve;
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        t.kind = FieldKind::LayerMask;
    } else if constexpr (IsStdVector<T>::value) {
        using E = typename T::value_type;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<uint8_t> (or a struct) for a list of flags");
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (IsStdOptional<T>::value) {
        using E = typename T::value_type;
        t.kind = FieldKind::Optional;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) -> size_t { return static_cast<const T*>(v)->has_value() ? 1 : 0; };
        t.resize = [](void* v, size_t n) {
            auto* o = static_cast<T*>(v);
            if (n == 0) {
                o->reset();
            } else if (!o->has_value()) {
                o->emplace();
            }
        };
        t.at = [](void* v, size_t) -> void* { return &**static_cast<T*>(v); };
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        t.targetType = &typeid(U);
        t.get = [](const void* v) -> const Object* { return static_cast<const T*>(v)->Identity(); };
        t.assign = [](void* v, Object* candidate) -> bool {
            auto* ref = static_cast<T*>(v);
            if (!candidate) {
                ref->Reset();
                return true;
            }
            U* cast = dynamic_cast<U*>(candidate);
            if (!cast) return false;
            *ref = cast;
            return true;
        };
        if constexpr (std::is_base_of_v<Asset, U>) {
            t.kind = FieldKind::AssetRef;
            if constexpr (requires { U::c_IsRecord; } && std::is_default_constructible_v<U>) {
                t.makeRecord = &MakeRecord<U>;
            }
        } else {
            static_assert(std::is_polymorphic_v<U>, "Ref<T> fields need an engine object or an interface");
            t.kind = FieldKind::ObjectRef;
        }
    } else if constexpr (IsTemplateRef<T>::value) {
        t.kind = FieldKind::TemplateRef;
        t.targetType = &typeid(typename IsTemplateRef<T>::Target);
        t.get = [](const void* v) -> const Object* { return static_cast<const T*>(v)->GetTemplateObject(); };
        t.assign = [](void* v, Object* candidate) -> bool { return static_cast<T*>(v)->AssignTemplateObject(candidate); };
    } else if constexpr (HasFields<T>) {
        static_assert(!std::is_base_of_v<Object, T>,
                      "engine objects are referred to (engine::Ref<T>), not held by value");
        t.kind = FieldKind::Struct;
        t.visit = [](void* v, FieldVisitor& visitor) { static_cast<T*>(v)->Fields(visitor); };
    } else {
        static_assert(c_AlwaysFalse<T>, "this type cannot be a designer-set field (no Fields(FieldVisitor&)?)");
    }
    return t;
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    Visit(name, FieldTypeOf<T>(), &value);
}

// One visited field: its name, type and address.
struct FieldSlot {
    std::string_view name;
    const FieldType* type;
    void* value;
};

// Collects the fields a type lists, in order.
class FieldCollector final : public FieldVisitor {
public:
    void Visit(std::string_view name, const FieldType& type, void* value) override {
        m_fields.push_back({name, &type, value});
    }
    const std::vector<FieldSlot>& Fields() const { return m_fields; }
    // The field of that name, or null.
    const FieldSlot* Find(std::string_view name) const {
        for (const auto& f : m_fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    void Clear() { m_fields.clear(); }

private:
    std::vector<FieldSlot> m_fields;
};

}  // namespace engine
