#pragma once

#include <memory>
#include <string>

#include "sdk/config/Patching/IPatchSource.h"
#include "sdk/config/Patching/Patch.h"

namespace Nuvio::Sdk::Configuration {

// A patch with the source it came from and the priority it is applied with.
class CompletePatchData {
public:
    CompletePatchData(Configuration::Patch patch, std::shared_ptr<IPatchSource> patchSource, int32_t priority);

    const Configuration::Patch& Patch() const { return _patch; }
    const std::shared_ptr<IPatchSource>& PatchSource() const { return _patchSource; }
    int32_t Priority() const { return _priority; }

    const Configuration::Guid& Guid() const { return _patch.Guid(); }
    const std::vector<std::shared_ptr<IPatchOperation>>& Operations() const { return _patch.Operations(); }
    // The short type name of the source ("ZuzoDirPatchSource"); "" without a source.
    const std::string& SourceName() const { return _sourceName; }

private:
    Configuration::Patch _patch;
    std::shared_ptr<IPatchSource> _patchSource;
    int32_t _priority;
    std::string _sourceName;
};

struct PatchingConfig;

// Gives each patch its priority, by the patching config read from the unpatched
// catalogue.
class CompletePatchDataFactory {
public:
    // Raises ArgumentNullException("patchingConfig") for none.
    static void Initialize(std::shared_ptr<const PatchingConfig> patchingConfig);
    // UseAllPatchSources: the source's default priority; otherwise the index of the
    // source's exact type in IncludedPatchSources (-1 when absent). Raises
    // InvalidOperationException before Initialize.
    static CompletePatchData Create(Configuration::Patch patch, std::shared_ptr<IPatchSource> patchSource);

    // Forgets the config (tests only: the catalogue initialises the factory once).
    static void ResetForTests();
};

}  // namespace Nuvio::Sdk::Configuration
