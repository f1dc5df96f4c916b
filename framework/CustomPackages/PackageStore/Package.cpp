/*
 * Writes a package as one line of "label : value" pairs for reading by people. Icon hashes, tags,
 * both indexes and the documentation link are left out.
 */
#include "framework/CustomPackages/PackageStore/Package.h"

namespace CustomPackages {
namespace {
const char* FlagText(bool value) { return value ? "True" : "False"; }
}  // namespace

std::string Package::ToString() const {
    std::string text;
    auto pair = [&text](const char* label, const std::string& value) {
        // Empty text marks the first pair, so the separator goes only between pairs: "name : A,
        // author : B".
        if (!text.empty()) text += ", ";
        text += label;
        text += " : ";
        text += value;
    };
    pair("name", name);
    pair("author", author);
    pair("displayName", displayName);
    pair("description", description);
    pair("version", version);
    pair("engineVersion", engineVersion);
    pair("category", category);
    pair("subCategory", subCategory);
    pair("size", std::to_string(size));
    pair("isInstalled", FlagText(isInstalled));
    // The two hash labels differ from the field names packageLocalSha and packageServerSha.
    pair("localSha", packageLocalSha);
    pair("serveurSha", packageServerSha);
    pair("fetchingDesc", FlagText(fetchingDesc));
    // A record without dependencies shows nothing after the label.
    pair("dependencies", dependencies ? dependencies->ToString() : std::string());
    return text;
}

}  // namespace CustomPackages
