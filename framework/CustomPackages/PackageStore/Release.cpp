/*
 * Searches a release's assets in order for the package file.
 */
#include "framework/CustomPackages/PackageStore/Release.h"

namespace CustomPackages {

const Asset* Release::GetPackageAsset() const {
    // Iterates by reference, because the address of the element is returned.
    for (const auto& asset : assets)
        if (asset.name.find(c_PackageExtensionWord) != std::string::npos) return &asset;
    return nullptr;
}

}  // namespace CustomPackages
