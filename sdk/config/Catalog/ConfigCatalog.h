#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/AtomicSharedPtr.h"
#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Catalog/ConfigObject.h"
#include "sdk/config/Catalog/ICatalogProvider.h"
#include "sdk/config/Json.h"
#include "sdk/config/Patching/Guid.h"
#include "sdk/config/Patching/IPatchSource.h"
#include "sdk/config/Patching/PatchingResult.h"
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {

// The catalogue: one JSON object keyed by config id, loaded from the provider and
// re-patched from the patch sources.
//
// Threads: Load, the patch-source list, UpdateAsync, DidPatchesChange and
// IsUpdatePossible belong to the main thread. The patch worker runs on the thread pool on
// a private deep copy and publishes it with one pointer swap; config reads may come from
// any thread and see either the previous or the new catalogue in full. The published
// object is never modified. Create it with std::make_shared: a running update keeps the
// catalogue alive.
class ConfigCatalog : public std::enable_shared_from_this<ConfigCatalog> {
public:
    using PatchSourceList = std::vector<std::shared_ptr<IPatchSource>>;
    using AppliedPatchTargets = std::map<Guid, std::set<std::string>>;

    // `logger` receives the error of a malformed catalogue (the "Config" logger when none);
    // `workerPool` runs the patch worker (the default pool when none).
    ConfigCatalog(std::shared_ptr<ICatalogProvider> catalogProvider, JsonSerializerSettings settings,
                  std::shared_ptr<Logging::ILogger> logger = nullptr, platform::ThreadPool* workerPool = nullptr);

    // Empty at construction; none stops every update.
    const std::optional<PatchSourceList>& PatchSources() const { return _patchSources; }
    void SetPatchSources(std::optional<PatchSourceList> patchSources) { _patchSources = std::move(patchSources); }

    // Publishes the provider's content ("{}" for none or empty text). Text that is not a
    // JSON object is logged as an error and read as "{}".
    void Load();

    // A new object of the config type read from the published catalogue: from its object
    // under the type's id, or defaults when there is none (or the value there is not an
    // object). None before Load. Raises InvalidConfigTypeException for an invalid type.
    ConfigObject GetConfig(Foundation::Type configType) const;
    template <class T>
    std::shared_ptr<T> GetConfig() const {
        auto catalog = _catalogJson.Load();
        if (!catalog) return nullptr;
        const ConfigAttribute& attribute = ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<T>());
        return ConfigInfo::Read<T>(FindObject(*catalog, attribute.Id), *_serializer);
    }

    bool IsUpdateInProgress() const { return _isCatalogUpdateInProgress; }
    // No update in progress, a patch-source list present, and DidPatchesChange().
    bool IsUpdatePossible() const;
    // The set of the sources' current patch GUIDs differs from the set of patches applied
    // by the last completed update.
    bool DidPatchesChange() const;

    // Re-patches a deep copy of the default content on the thread pool and publishes it.
    // While an update runs (or without a patch-source list) it completes at once with the
    // published catalogue and no changed ids. A failed patch read or worker failure fails
    // the task and leaves the published catalogue and the applied patches as they were.
    platform::Task<PatchingResult> UpdateAsync();

    // The published catalogue (none before Load).
    std::shared_ptr<const Json> CatalogJson() const { return _catalogJson.Load(); }
    const AppliedPatchTargets& AppliedPatches() const { return _appliedPatchTargets; }
    const JsonSerializer& Serializer() const { return *_serializer; }

private:
    static const Json* FindObject(const Json& catalog, const std::string& configId);
    static platform::Task<PatchingResult> RunUpdate(std::shared_ptr<ConfigCatalog> self);
    static platform::Task<PatchingResult> StartPatchWorker(std::shared_ptr<ConfigCatalog> self);
    PatchingResult PatchWorker(const PatchSourceList& sources, std::shared_ptr<const Json> unpatched);

    std::optional<PatchSourceList> _patchSources = PatchSourceList{};
    std::shared_ptr<ICatalogProvider> _catalogProvider;
    bool _isCatalogUpdateInProgress = false;
    AppliedPatchTargets _appliedPatchTargets;
    AtomicSharedPtr<const Json> _catalogJson;
    std::shared_ptr<const Json> _unpatchedCatalogJson;
    std::shared_ptr<const JsonSerializer> _serializer;
    std::shared_ptr<Logging::ILogger> _logger;
    platform::ThreadPool* _workerPool;
};

}  // namespace Nuvio::Sdk::Configuration
