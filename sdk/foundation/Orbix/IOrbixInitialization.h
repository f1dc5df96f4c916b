#pragma once

#include "sdk/foundation/Delegates/DelegateList.h"

namespace RavuvEvora::Orbix {

// The SDK core's initialisation state.
class IOrbixInitialization {
public:
    virtual ~IOrbixInitialization() = default;
    // True once the core's first initialisation step has finished.
    virtual bool IsPreInitializationCompleted() const = 0;
    virtual Nuvio::Sdk::Foundation::DelegateList<>& PreInitializationCompleted() = 0;
    // True once the SDK core has finished initialising.
    virtual bool IsInitialized() const = 0;
    // Raised once, when the SDK core finishes initialising.
    virtual Nuvio::Sdk::Foundation::DelegateList<>& Initialized() = 0;
};

}  // namespace RavuvEvora::Orbix
