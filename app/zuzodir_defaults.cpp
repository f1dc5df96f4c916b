// Writes the ZuzoDir defaults shipped with the game ("ZuzoDir/default-response-data.json"
// under the streaming assets): a stored answer with one general group holding every remote
// tunable at its compiled value, except the tunables whose catalogue config the build ships
// itself (IsLeftToTheCatalogue). Run after a change of the tunables table:
//     outpost_zuzodir_defaults content/StreamingAssets/ZuzoDir/default-response-data.json
// (without an argument the file goes to standard output).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "framework/Tunables/DVR.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"

namespace {

using Nuvio::Sdk::ZuzoDir::Json;

Json ValueOf(const DVR::Entry& entry) {
    switch (entry.kind) {
        case DVR::Kind::Bool:
            return std::get<bool>(entry.defaultValue);
        case DVR::Kind::Int:
            return std::get<int32_t>(entry.defaultValue);
        case DVR::Kind::Double:
            return std::get<double>(entry.defaultValue);
        case DVR::Kind::String: {
            // The JSON tunables travel as JSON values, as the server sends them.
            const std::string& text = std::get<std::string>(entry.defaultValue);
            Json parsed = Json::parse(text, nullptr, false);
            return parsed.is_discarded() ? Json(text) : parsed;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Json general = Json::object();
    for (const DVR::Entry& entry : DVR::Entries())
        if (!DVR::IsLeftToTheCatalogue(entry.key)) general[entry.key] = ValueOf(entry);

    Nuvio::Sdk::ZuzoDir::ConfigResponseData data;
    data.SetConfigGroups(Nuvio::Sdk::ZuzoDir::ConfigGroupList{Nuvio::Sdk::ZuzoDir::ConfigGroup(
        std::string(Nuvio::Sdk::ZuzoDir::ConfigGroup::c_GeneralGroupId), std::nullopt,
        std::string(Nuvio::Sdk::ZuzoDir::ConfigGroup::c_GeneralGroupId), std::move(general))});
    const std::string text = data.ToJson().dump(2) + "\n";

    if (argc < 2) {
        std::cout << text;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
