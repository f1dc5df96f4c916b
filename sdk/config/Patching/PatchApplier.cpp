/*
 * Flattens the patches into one list of operations in priority order and runs it against the
 * catalogue, collecting the ids of changed configs. A failing operation is caught on its own, so
 * the rest still run and earlier changes stay. The result holds the same catalogue object that was
 * passed in, not a copy.
 */
#include "sdk/config/Patching/PatchApplier.h"

#include <algorithm>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

PatchingResult PatchApplier::ApplyPatches(std::shared_ptr<Json> catalog, const std::vector<CompletePatchData>& patches,
                                          IPatchingReport* patchingReport) {
    if (!catalog) throw ArgumentNullException("catalog");
    auto changed = ApplyOperations(*catalog, GetSortedPatchOperations(patches), patchingReport);
    return PatchingResult{std::move(catalog), std::move(changed)};
}

std::vector<PatchApplier::OperationInfo> PatchApplier::GetSortedPatchOperations(
    const std::vector<CompletePatchData>& patches) {
    // Pointers are sorted to avoid copying patches. OperationInfo keeps them, so the patches
    // vector must outlive the returned list.
    std::vector<const CompletePatchData*> order;
    order.reserve(patches.size());
    for (const auto& patch : patches) order.push_back(&patch);
    // Priorities 2, -1, 0 run as -1, 0, 2, so the patch with 2 has the last word on a shared
    // value.
    std::stable_sort(order.begin(), order.end(), [](const CompletePatchData* a, const CompletePatchData* b) {
        return a->Priority() < b->Priority();
    });
    std::vector<OperationInfo> operations;
    for (const CompletePatchData* patch : order) {
        for (const auto& operation : patch->Operations()) operations.push_back(OperationInfo{operation, patch});
    }
    return operations;
}

std::set<std::string> PatchApplier::ApplyOperations(Json& catalog, const std::vector<OperationInfo>& operations,
                                                    IPatchingReport* patchingReport) {
    std::set<std::string> changed;
    for (const auto& info : operations) {
        if (!info.Operation) continue;
        try {
            // The lookup is inside the try block so that its exception counts as this operation's
            // failure. It is repeated for each operation because adding a config can move the
            // others in memory and leave an older pointer dangling.
            Json* config = GetConfig(catalog, info.Operation->TargetConfigId());
            if (info.Operation->ApplyTo(config)) changed.insert(info.Operation->TargetConfigId());
        } catch (...) {
            if (patchingReport && info.Patch) {
                patchingReport->LogFailedOperation(*info.Operation, *info.Patch, std::current_exception());
            }
        }
    }
    return changed;
}

Json* PatchApplier::GetConfig(Json& catalog, const std::string& configId) {
    if (!catalog.is_object()) {
        throw InvalidOperationException(std::string("The catalogue must be a JSON object, not ") +
                                        JsonKindName(catalog) + ".");
    }
    auto found = catalog.find(configId);
    if (found == catalog.end()) {
        // operator[] inserts a JSON null, which is replaced at once because a merge target has to
        // be an object.
        Json& added = catalog[configId];
        added = Json::object();
        return &added;
    }
    // MergePatchOperation throws on a null config, so a scalar or array under the id is kept and
    // the operation fails.
    return found->is_object() ? &*found : nullptr;
}

}  // namespace Nuvio::Sdk::Configuration
