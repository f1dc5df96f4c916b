#pragma once

#include <string>

namespace Nuvio::Sdk::Foundation {

// The device values an application-info implementation captures. The desktop profile
// is what a headless or windowed run on this machine reports.
struct ApplicationProfile {
    bool IsEditor = false;
    bool IsDevelopmentBuild = false;
    std::string PersistentDataPath;
    std::string StreamingAssetsPath;
    std::string TemporaryCachePath;
    std::string EngineVersion;
    std::string ApplicationVersion;
    std::string ApplicationIdentifier;
    std::string DeviceOs;
    std::string DeviceModel;
    std::string DeviceUniqueIdentifier;
    std::string LocaleRegion;

    // Values of this machine. Paths follow the settings OUTPOST_PERSISTENT_DATA_PATH,
    // OUTPOST_TEMPORARY_CACHE_PATH and OUTPOST_STREAMING_ASSETS_PATH when they are set;
    // otherwise the user's data directory, the system's temporary directory and the
    // content folder's "StreamingAssets".
    static ApplicationProfile Desktop();
};

}  // namespace Nuvio::Sdk::Foundation
