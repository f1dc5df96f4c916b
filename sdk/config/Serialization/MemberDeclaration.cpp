/*
 * Decides from markers and visibility which declared members are read and written. IsValid drops
 * hidden base members first, then applies the property or field rule.
 */
#include "sdk/config/Serialization/MemberDeclaration.h"

namespace Nuvio::Sdk::Configuration {

namespace {
// HasMarker tests for overlap, so one marker of the set is enough.
bool Serialized(MemberMarker markers) { return HasMarker(markers, PropertyScanner::SerializedAttributeTypes); }
bool NonSerialized(MemberMarker markers) { return HasMarker(markers, PropertyScanner::NonSerializedAttributes); }
}  // namespace

bool PropertyScanner::IsValidField(const MemberDeclaration& field) {
    if (NonSerialized(field.Markers) || field.Has(MemberMarker::CompilerGenerated)) return false;
    return Serialized(field.Markers) || field.GetterAccess == MemberAccess::Public;
}

bool PropertyScanner::IsValidProperty(const MemberDeclaration& property) {
    if (NonSerialized(property.Markers)) return false;
    // The property's own markers are settled before those of its backing field, so JsonProperty
    // here wins over NonSerialized there.
    if (Serialized(property.Markers)) return true;
    if (property.HasBackingField) {
        if (NonSerialized(property.BackingFieldMarkers)) return false;
        if (Serialized(property.BackingFieldMarkers)) return true;
    }
    return property.GetterAccess == MemberAccess::Public && property.SetterAccess == MemberAccess::Public;
}

bool PropertyScanner::IsValid(const MemberDeclaration& member) {
    // Runs before the marker checks, so even a serialized marker cannot bring such a member back.
    if (member.DeclaredInBase && member.GetterAccess == MemberAccess::Private &&
        member.SetterAccess == MemberAccess::Private) {
        return false;
    }
    return member.IsProperty ? IsValidProperty(member) : IsValidField(member);
}

}  // namespace Nuvio::Sdk::Configuration
