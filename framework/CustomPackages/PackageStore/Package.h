#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/ListContainer.h"

namespace CustomPackages {

// One entry of the package catalogue. engineVersion is the engine version the package targets;
// the Sha fields are the hash texts of the local and server copies of the package file and its icon.
class Package {
public:
    bool fetchingDesc = true;
    std::string name;
    std::string author;
    std::string displayName;
    std::string description;
    std::string version;
    std::string engineVersion;
    std::string category;
    std::string subCategory;
    int32_t size{};
    bool isInstalled{};
    std::string packageLocalSha;
    std::string packageServerSha;
    std::string iconLocalSha;
    std::string iconServerSha;
    std::optional<ListContainer> dependencies;
    std::optional<ListContainer> tags;
    int32_t index{};
    int32_t showIndex{};
    std::string documentationLink;

    // "name : ..., author : ..., ..., fetchingDesc : True, dependencies : [..]"
    std::string ToString() const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("fetchingDesc", fetchingDesc);
        v.Field("name", name);
        v.Field("author", author);
        v.Field("displayName", displayName);
        v.Field("description", description);
        v.Field("version", version);
        v.Field("engineVersion", engineVersion);
        v.Field("category", category);
        v.Field("subCategory", subCategory);
        v.Field("size", size);
        v.Field("isInstalled", isInstalled);
        v.Field("packageLocalSha", packageLocalSha);
        v.Field("packageServerSha", packageServerSha);
        v.Field("iconLocalSha", iconLocalSha);
        v.Field("iconServerSha", iconServerSha);
        v.Field("dependencies", dependencies);
        v.Field("tags", tags);
        v.Field("index", index);
        v.Field("showIndex", showIndex);
        v.Field("documentationLink", documentationLink);
    }
};

}  // namespace CustomPackages
