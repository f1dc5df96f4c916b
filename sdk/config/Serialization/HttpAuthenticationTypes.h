#pragma once

#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/foundation/Http/BasicHttpAuthentication.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"

// The closed set of authentications that configuration may name with "$type" for a
// member declared as IHttpAuthentication: only BasicHttpAuthentication, as
// "Nuvio.Sdk.Foundation.BasicHttpAuthentication, Nuvio.Sdk". Include this header in every
// configuration type with such a member.
namespace Nuvio::Sdk::Configuration {

template <>
struct PolymorphicTypeList<Foundation::IHttpAuthentication> {
    static void Declare(PolymorphicTypes<Foundation::IHttpAuthentication>& _types) {
        _types.Add<Foundation::BasicHttpAuthentication>();
    }
};

}  // namespace Nuvio::Sdk::Configuration
