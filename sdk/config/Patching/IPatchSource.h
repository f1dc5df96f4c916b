#pragma once

#include <cstdint>

#include "sdk/config/Patching/Patch.h"

namespace Nuvio::Sdk::Configuration {

// A producer of catalogue patches.
class IPatchSource {
public:
    virtual ~IPatchSource() = default;

    virtual int32_t DefaultPatchPriority() const = 0;
    // The GUID of the patch the source would produce now; a new one whenever its content
    // changes.
    virtual Guid PatchGuid() const = 0;
    virtual void Initialize() = 0;
    // Produces the current patch. Called on the catalogue's worker thread (thread pool),
    // never on the main thread; it may block that worker, and an exception fails the
    // whole catalogue update.
    virtual Patch ReadPatchAsync() = 0;
    virtual void Deinitialize() = 0;
};

}  // namespace Nuvio::Sdk::Configuration
