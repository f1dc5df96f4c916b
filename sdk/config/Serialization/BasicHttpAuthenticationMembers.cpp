/*
 * Registers the two credential members with their getters and setters, so the serializer reads and
 * writes them through these accessors, not the fields.
 */
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/foundation/Http/BasicHttpAuthentication.h"

namespace Nuvio::Sdk::Foundation {

void BasicHttpAuthentication::DescribeMembers(Configuration::MemberTable<BasicHttpAuthentication>& _table) {
    _table.Property("Username", &BasicHttpAuthentication::Username, &BasicHttpAuthentication::SetUsername);
    _table.Property("Password", &BasicHttpAuthentication::Password, &BasicHttpAuthentication::SetPassword);
}

}  // namespace Nuvio::Sdk::Foundation
