/*
 * Answers from type trait flags alone which member types take part in serialization, and builds
 * the list of converters that handle special value types.
 */
#include "sdk/config/Serialization/BuiltInSerializationRules.h"

#include "sdk/config/Converters/CustomConverters.h"
#include "sdk/config/Serialization/TypeJsonConverter.h"

namespace Nuvio::Sdk::Configuration {

bool BuiltInSerializationRules::CanSerialize(Type memberType) const {
    if (memberType.Has(TypeTraits::EngineObject) || memberType.Has(TypeTraits::EngineGradient) ||
        memberType.Has(TypeTraits::EngineAnimationCurve) || memberType.Has(TypeTraits::EngineLayerMask)) {
        return false;
    }
    return !IsNonStringKeyDictionary(memberType);
}

bool BuiltInSerializationRules::IsNonStringKeyDictionary(Type type) {
    return type.Has(TypeTraits::NonTextKeyDictionary);
}

std::vector<std::shared_ptr<JsonConverter>> BuiltInSerializationRules::CreateConverters() const {
    std::vector<std::shared_ptr<JsonConverter>> converters = CustomConverters::All();
    // Added after the custom converters: the first converter that accepts a type takes over, so
    // this one does not displace theirs.
    converters.push_back(std::make_shared<TypeJsonConverter>());
    return converters;
}

}  // namespace Nuvio::Sdk::Configuration
