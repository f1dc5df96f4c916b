/*
 * Gives read-only access to application paths, versions, the platform and device identity through
 * one abstract interface, so callers depend on no concrete source. The queries are const, and
 * strings are returned by value, so a caller keeps its own copy.
 */
#pragma once

#include <string>

#include "sdk/foundation/Application/TargetRuntimePlatform.h"

namespace Nuvio::Sdk::Foundation {

// Application and device values. Implementations capture them once and never change.
class IApplicationInfo {
public:
    virtual ~IApplicationInfo() = default;

    virtual bool IsEditor() const = 0;
    virtual bool IsDevelopmentBuild() const = 0;
    virtual std::string PersistentDataPath() const = 0;
    virtual std::string StreamingAssetsPath() const = 0;
    virtual std::string TemporaryCachePath() const = 0;
    virtual std::string EngineVersion() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual std::string ApplicationIdentifier() const = 0;
    virtual std::string DeviceOs() const = 0;
    // The return type is qualified because the method's own name hides the enum's name inside the
    // class.
    virtual Foundation::TargetRuntimePlatform TargetRuntimePlatform() const = 0;
    virtual std::string RuntimePlatformName() const = 0;
    virtual std::string UserAgent() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string DeviceUniqueIdentifier() const = 0;
};

}  // namespace Nuvio::Sdk::Foundation
