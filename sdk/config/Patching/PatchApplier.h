#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/config/Json.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/Patching/IPatchingReport.h"
#include "sdk/config/Patching/PatchingResult.h"

namespace Nuvio::Sdk::Configuration {

// Applies patches to a catalogue (an object keyed by config id), in place.
class PatchApplier {
public:
    // One operation with the patch it came from.
    struct OperationInfo {
        std::shared_ptr<IPatchOperation> Operation;
        const CompletePatchData* Patch = nullptr;
        bool operator==(const OperationInfo& other) const {
            return Operation == other.Operation && Patch == other.Patch;
        }
    };

    // Orders the patches by ascending priority (stable: equal priorities keep their
    // order), applies every operation in turn and reports each failing one to the report
    // (when given) before going on. Later operations overwrite earlier ones.
    static PatchingResult ApplyPatches(std::shared_ptr<Json> catalog, const std::vector<CompletePatchData>& patches,
                                       IPatchingReport* patchingReport);

    static std::vector<OperationInfo> GetSortedPatchOperations(const std::vector<CompletePatchData>& patches);
    static std::set<std::string> ApplyOperations(Json& catalog, const std::vector<OperationInfo>& operations,
                                                 IPatchingReport* patchingReport);
    // The config object under the exact id; none when the value there is not an object;
    // a new empty object (added to the catalogue) when the id is absent.
    static Json* GetConfig(Json& catalog, const std::string& configId);
};

}  // namespace Nuvio::Sdk::Configuration
