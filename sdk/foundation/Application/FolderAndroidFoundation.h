#pragma once

#include "sdk/foundation/Application/IAndroidFoundation.h"

namespace Nuvio::Sdk::Foundation {

// The stand-in on this machine: the archive is a plain folder on disk, the version code
// and the OS release are constants.
class FolderAndroidFoundation final : public IAndroidFoundation {
public:
    FolderAndroidFoundation(std::string _streamingAssetsRoot, std::string _bundleVersion = "1",
                            std::string _releaseVersion = "14");

    bool FileInStreamingAssetsExist(const std::string& _path) override;
    std::unique_ptr<IReader> OpenStreamingAssetsFileForRead(const std::string& _path) override;
    std::vector<uint8_t> GetStreamingAssetsFileContentAsBytes(const std::string& _path) override;
    std::string GetApplicationBundleVersion() override { return m_BundleVersion; }
    std::string GetReleaseVersionString() override { return m_ReleaseVersion; }

    const std::string& Root() const { return m_Root; }

private:
    std::string Resolve(const std::string& _path) const;

    std::string m_Root;
    std::string m_BundleVersion;
    std::string m_ReleaseVersion;
};

}  // namespace Nuvio::Sdk::Foundation
