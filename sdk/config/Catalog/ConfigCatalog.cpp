#include "sdk/config/Catalog/ConfigCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/Patching/PatchApplier.h"
#include "sdk/config/Patching/PatchingReport.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Configuration {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}


}  // namespace

ConfigCatalog::ConfigCatalog(std::shared_ptr<ICatalogProvider> catalogProvider, JsonSerializerSettings settings,
                             std::shared_ptr<Logging::ILogger> logger, platform::ThreadPool* workerPool)
    : _catalogProvider(std::move(catalogProvider)),
      _serializer(std::make_shared<const JsonSerializer>(std::move(settings))),
      _logger(logger ? std::move(logger) : Logging::LoggerFactory::Create("Config")),
      _workerPool(workerPool ? workerPool : &platform::ThreadPool::Default()) {}

void ConfigCatalog::Load() {
    std::optional<std::string> text = _catalogProvider ? _catalogProvider->GetCatalog() : std::nullopt;
    auto catalog = std::make_shared<Json>(Json::object());
    if (text && !IsBlank(*text)) {
        try {
            Json parsed = Json::parse(*text);
            if (parsed.is_object()) {
                *catalog = std::move(parsed);
            } else {
                _logger->LogError(std::string("ConfigCatalog.json holds a JSON ") + JsonKindName(parsed) +
                                  " instead of an object; every config takes its defaults.");
            }
        } catch (const std::exception&) {
            _logger->LogError("ConfigCatalog.json is not valid JSON; every config takes its defaults.",
                              std::current_exception());
        }
    }
    // Neither object is ever modified, so the default content and the published
    // catalogue can start as one object.
    _unpatchedCatalogJson = catalog;
    _catalogJson.Store(std::move(catalog));
}

const Json* ConfigCatalog::FindObject(const Json& catalog, const std::string& configId) {
    auto it = catalog.find(configId);
    if (it == catalog.end() || !it->is_object()) return nullptr;
    return &*it;
}

ConfigObject ConfigCatalog::GetConfig(Foundation::Type configType) const {
    auto catalog = _catalogJson.Load();
    if (!catalog) return {};
    const ConfigAttribute& attribute = ConfigInfo::GetConfigAttribute(configType);
    return ConfigInfo::Read(configType, FindObject(*catalog, attribute.Id), *_serializer);
}

bool ConfigCatalog::DidPatchesChange() const {
    std::set<Guid> current;
    if (_patchSources) {
        for (const auto& source : *_patchSources) {
            if (source) current.insert(source->PatchGuid());
        }
    }
    if (current.size() != _appliedPatchTargets.size()) return true;
    return !std::equal(current.begin(), current.end(), _appliedPatchTargets.begin(),
                       [](const Guid& guid, const auto& applied) { return guid == applied.first; });
}

bool ConfigCatalog::IsUpdatePossible() const {
    return !_isCatalogUpdateInProgress && _patchSources.has_value() && DidPatchesChange();
}

platform::Task<PatchingResult> ConfigCatalog::UpdateAsync() {
    if (_isCatalogUpdateInProgress || !_patchSources) {
        // The published catalogue is handed out as it is; nobody modifies it.
        auto published = std::const_pointer_cast<Json>(_catalogJson.Load());
        return platform::Task<PatchingResult>::FromResult(PatchingResult{std::move(published), {}});
    }
    return RunUpdate(shared_from_this());
}

platform::Task<PatchingResult> ConfigCatalog::StartPatchWorker(std::shared_ptr<ConfigCatalog> self) {
    // Built outside the coroutine: the worker gets its own copy of the source list and
    // of the default content, taken here on the main thread.
    PatchSourceList sources = *self->_patchSources;
    std::shared_ptr<const Json> unpatched = self->_unpatchedCatalogJson;
    platform::ThreadPool* pool = self->_workerPool;
    return pool->Run([self = std::move(self), sources = std::move(sources), unpatched = std::move(unpatched)] {
        return self->PatchWorker(sources, unpatched);
    });
}

platform::Task<PatchingResult> ConfigCatalog::RunUpdate(std::shared_ptr<ConfigCatalog> self) {
    self->_isCatalogUpdateInProgress = true;
    PatchingResult result;
    std::exception_ptr error;
    try {
        platform::Task<PatchingResult> worker = StartPatchWorker(self);
        result = co_await worker;
    } catch (...) {
        error = std::current_exception();
    }
    // Back on the caller's context (the main thread), whatever the outcome.
    self->_isCatalogUpdateInProgress = false;
    if (error) std::rethrow_exception(error);
    co_return result;
}

PatchingResult ConfigCatalog::PatchWorker(const PatchSourceList& sources, std::shared_ptr<const Json> unpatched) {
    // 1. The patches, in source order. A failed read fails the update.
    std::vector<CompletePatchData> patches;
    patches.reserve(sources.size());
    for (const auto& source : sources) {
        if (!source) continue;
        patches.push_back(CompletePatchDataFactory::Create(source->ReadPatchAsync(), source));
    }

    // 2-4. Patch a private deep copy of the default content.
    const std::shared_ptr<const Json> previous = _catalogJson.Load();
    auto working = std::make_shared<Json>(unpatched ? *unpatched : Json::object());
    PatchingReport report;
    PatchingResult applied = PatchApplier::ApplyPatches(working, patches, &report);

    // 5. The changed configs. Every id that a patch of the last update targeted is a
    // candidate (a dropped or replaced patch may have left it, and a changed patch may
    // now write it where an unchanged one wrote before), and so is every id that an
    // operation changed now; deep equality with the previous catalogue filters the rest.
    std::set<std::string> candidates = applied.ModifiedConfigIds;
    for (const auto& [guid, targets] : _appliedPatchTargets) candidates.insert(targets.begin(), targets.end());
    std::set<std::string> changed;
    for (const auto& id : candidates) {
        const Json* before = nullptr;
        if (previous) {
            auto it = previous->find(id);
            if (it != previous->end()) before = &*it;
        }
        const Json* after = nullptr;
        if (auto it = working->find(id); it != working->end()) after = &*it;
        if (!previous || !before || !after || !DeepEquals(*before, *after)) changed.insert(id);
    }

    // 6. What this update applied; patches with the empty GUID are never recorded.
    AppliedPatchTargets targets;
    for (const auto& patch : patches) {
        if (patch.Guid().IsEmpty()) continue;
        std::set<std::string> ids;
        for (const auto& operation : patch.Operations()) {
            if (operation) ids.insert(operation->TargetConfigId());
        }
        if (!targets.emplace(patch.Guid(), std::move(ids)).second) {
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    patch.Guid().ToString());
        }
    }

    // 7. Publish with one pointer swap; the published object is never modified again.
    _catalogJson.Store(working);
    _appliedPatchTargets = std::move(targets);

    return PatchingResult{std::move(working), std::move(changed)};
}

}  // namespace Nuvio::Sdk::Configuration
