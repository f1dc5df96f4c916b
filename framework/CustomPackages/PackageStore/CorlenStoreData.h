/*
 * Keeps a list of packages, one separately held package and two state flags, all exposed to the
 * engine's field visitor.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Package.h"

namespace CustomPackages {

// The package catalogue, a data asset of the development-time store tool.
class CorlenStoreData : public engine::DataAsset {
public:
    bool devMode{};
    bool isInitialized{};
    // A Package held by value, independent of the entries in packages, and empty until one is set.
    std::optional<Package> downloadedPackageInfo;
    std::vector<Package> packages;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("devMode", devMode);
        v.Field("isInitialized", isInitialized);
        v.Field("downloadedPackageInfo", downloadedPackageInfo);
        v.Field("packages", packages);
    }
};

}  // namespace CustomPackages
