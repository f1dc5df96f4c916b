#pragma once

#include <string>
#include <vector>

#include "sdk/config/Serialization/MemberTable.h"

namespace Nuvio::Sdk::Configuration {

// Where one piece of extern content is found.
struct ExternSource {
    std::string Name;
    std::string Path;  // a URL for remote content

    static void DescribeMembers(MemberTable<ExternSource>& t) {
        t.Field("Name", &ExternSource::Name).JsonName("name");
        t.Field("Path", &ExternSource::Path).JsonName("path");
    }
};

// Settings of an expansion; none in this system.
struct ExpansionSettings {
    static void DescribeMembers(MemberTable<ExpansionSettings>&) {}
};

// The sources an extern value points to.
struct Expansion {
    std::vector<ExternSource> Sources;
    Configuration::ExpansionSettings ExpansionSettings;

    Expansion() = default;
    // One source named "remote" at that address.
    explicit Expansion(std::string remoteUrl) { Sources.push_back(ExternSource{"remote", std::move(remoteUrl)}); }

    static void DescribeMembers(MemberTable<Expansion>& t) {
        t.Field("Sources", &Expansion::Sources).JsonName("sources").FixedArray();
        t.Field("ExpansionSettings", &Expansion::ExpansionSettings).JsonName("ExpansionSettings");
    }
};

}  // namespace Nuvio::Sdk::Configuration
