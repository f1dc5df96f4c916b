/*
 * Pairs a patch with its source and works out the priority that later decides the order of
 * application. The patching config sits in one process-wide pointer behind a mutex, and Initialize
 * has to run before the first Create. Create copies that pointer under the lock and does its
 * lookup outside it, so a concurrent Initialize or reset cannot free the config in use.
 */
#include "sdk/config/Patching/CompletePatchData.h"

#include <mutex>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Patching/PatchingConfig.h"

namespace Nuvio::Sdk::Configuration {

namespace {
const std::type_info& DynamicTypeOf(const IPatchSource& source) { return typeid(source); }
}  // namespace

// The source name is read from the member, not from the moved-from parameter, so _patchSource has
// to stay declared before _sourceName.
CompletePatchData::CompletePatchData(Configuration::Patch patch, std::shared_ptr<IPatchSource> patchSource,
                                     int32_t priority)
    : _patch(std::move(patch)),
      _patchSource(std::move(patchSource)),
      _priority(priority),
      _sourceName(_patchSource ? ShortTypeName(DynamicTypeOf(*_patchSource)) : std::string()) {}

namespace {
std::mutex g_factoryMutex;
std::shared_ptr<const PatchingConfig> g_patchingConfig;
}  // namespace

void CompletePatchDataFactory::Initialize(std::shared_ptr<const PatchingConfig> patchingConfig) {
    if (!patchingConfig) throw ArgumentNullException("patchingConfig");
    std::lock_guard lock(g_factoryMutex);
    g_patchingConfig = std::move(patchingConfig);
}

CompletePatchData CompletePatchDataFactory::Create(Configuration::Patch patch, std::shared_ptr<IPatchSource> patchSource) {
    std::shared_ptr<const PatchingConfig> config;
    {
        std::lock_guard lock(g_factoryMutex);
        config = g_patchingConfig;
    }
    if (!config) throw InvalidOperationException("CompletePatchDataFactory must be initialized before use.");
    if (!patchSource) throw ArgumentNullException("patchSource");
    int32_t priority = -1;
    if (config->UseAllPatchSources) {
        priority = patchSource->DefaultPatchPriority();
    } else {
        const Type sourceType = Type::FromTypeInfo(DynamicTypeOf(*patchSource));
        const auto& list = config->IncludedPatchSources;
        for (size_t i = 0; i < list.size(); ++i) {
            // The exact type is compared and the first match wins: with the list {A, B}, a source
            // of type B gets 1.
            if (list[i] == sourceType) {
                priority = static_cast<int32_t>(i);
                break;
            }
        }
    }
    return CompletePatchData(std::move(patch), std::move(patchSource), priority);
}

void CompletePatchDataFactory::ResetForTests() {
    std::lock_guard lock(g_factoryMutex);
    g_patchingConfig.reset();
}

}  // namespace Nuvio::Sdk::Configuration
