#pragma once

#include <cstdint>
#include <string>

namespace Nuvio::Sdk::Configuration {

enum class MemberAccess { Public, Protected, Private };

// Markers a member of a config type can carry; they decide, with its visibility, whether
// the member takes part in reading and writing.
enum class MemberMarker : uint32_t {
    None = 0,
    SerializeField = 1u << 0,      // the engine's serialize-field marker
    CreateProperty = 1u << 1,      // the engine's create-property marker
    NonSerialized = 1u << 2,       // the language's non-serialized marker
    SerializeReference = 1u << 3,  // the engine's by-reference marker: never read here
    JsonProperty = 1u << 4,        // the JSON library's property attribute (optionally renaming)
    JsonIgnore = 1u << 5,          // the JSON library's ignore attribute
    JsonConverter = 1u << 6,       // the JSON library's converter attribute
    CompilerGenerated = 1u << 7,   // hidden storage of an automatic property
};
constexpr MemberMarker operator|(MemberMarker a, MemberMarker b) {
    return static_cast<MemberMarker>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasMarker(MemberMarker set, MemberMarker flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// How a member is declared: a field, or a property with a getter and a setter.
struct MemberDeclaration {
    std::string Name;
    bool IsProperty = false;
    // A field's visibility is its getter's and setter's.
    MemberAccess GetterAccess = MemberAccess::Public;
    MemberAccess SetterAccess = MemberAccess::Public;
    MemberMarker Markers = MemberMarker::None;
    // For an automatic property: the markers on its hidden backing field.
    MemberMarker BackingFieldMarkers = MemberMarker::None;
    bool HasBackingField = false;
    // Given with JsonProperty: the JSON name (the declared name when empty).
    std::string JsonName;
    // Reading always builds a new collection (a fixed-size array in the data model).
    bool IsFixedArray = false;
    // The type that declares the member lists it as private (hidden from derived types).
    bool DeclaredInBase = false;

    bool Has(MemberMarker marker) const { return HasMarker(Markers, marker); }
};

// Which declared members of a config type take part.
class PropertyScanner {
public:
    // Markers that make a non-public member take part.
    static constexpr MemberMarker SerializedAttributeTypes =
        MemberMarker::SerializeField | MemberMarker::CreateProperty | MemberMarker::JsonProperty |
        MemberMarker::JsonConverter;
    static constexpr MemberMarker NonSerializedAttributes = MemberMarker::NonSerialized;

    // A field takes part when it is neither non-serialized nor compiler-generated, and is
    // public or carries a serialized marker.
    static bool IsValidField(const MemberDeclaration& field);
    // A property takes part when it has a getter and a setter and: is not non-serialized;
    // carries a serialized marker; or else its backing field is not non-serialized and
    // either carries a serialized marker or both accessors are public.
    static bool IsValidProperty(const MemberDeclaration& property);
    static bool IsValid(const MemberDeclaration& member);
};

}  // namespace Nuvio::Sdk::Configuration
