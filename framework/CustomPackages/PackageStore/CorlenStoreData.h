#pragma once

#include <optional>
#include <vector>

#include "framework/CustomPackages/PackageStore/Package.h"

namespace CustomPackages {

// The package catalogue, a data asset of the development-time store tool.
class CorlenStoreData {
public:
    bool devMode{};
    bool isInitialized{};
    std::optional<Package> downloadedPackageInfo;
    std::vector<Package> packages;

    template <class V>
    void Fields(V& v) {
        v.Field("devMode", devMode);
        v.Field("isInitialized", isInitialized);
        v.Field("downloadedPackageInfo", downloadedPackageInfo);
        v.Field("packages", packages);
    }
};

}  // namespace CustomPackages
