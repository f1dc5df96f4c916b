#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "engine/Event.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/Patching/IPatchSource.h"
#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/ZuzoDir/PatchSource/BindingsRegistry.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::ZuzoDir::PatchSource {

// The catalogue's patch source over ZuzoDir: the bindings file says which groups (or
// variables of groups) are merged where in which configs; every ZuzoDir update gives the
// patch a new identity and asks the catalogue to patch again.
class ZuzoDirPatchSource final : public Configuration::IPatchSource {
public:
    static constexpr const char* c_TypeName = "Nuvio.Sdk.ZuzoDir.PatchSource.ZuzoDirPatchSource";
    static constexpr const char* c_LoggerCategory = "ZuzoDirPatchSource";
    static constexpr int32_t c_DefaultPatchPriority = 10;
    // The bindings file, relative to the streaming assets.
    static constexpr const char* c_BindingsFilePath = "Nuvio/ZuzoDir/live-ops-bindings.json";

    // Over IFileSystem::Default and ZuzoDirService::Instance (taken at initialisation).
    ZuzoDirPatchSource();
    // A null service takes ZuzoDirService::Instance at initialisation; a null logger the
    // category ZuzoDirPatchSource.
    ZuzoDirPatchSource(std::shared_ptr<Foundation::IFileSystem> fileSystem, std::shared_ptr<ZuzoDirService> service,
                       Foundation::TargetDirectory streamingAssets = Foundation::TargetDirectory::StreamingAssets(),
                       platform::ThreadPool* pool = nullptr, std::shared_ptr<Logging::ILogger> logger = nullptr);

    // Makes the type discoverable by the catalogue (once per process).
    static void RegisterType();

    int32_t DefaultPatchPriority() const override { return c_DefaultPatchPriority; }
    Configuration::Guid PatchGuid() const override;
    // Blocks until ZuzoDir has put its stored configuration in place (on the pool), then
    // listens to its updates and reads the bindings.
    void Initialize() override;
    // The identity first, then one snapshot of the groups, so a patch never carries a
    // newer identity than its content.
    Configuration::Patch ReadPatchAsync() override;
    void Deinitialize() override;

    // A ZuzoDir update: a new identity, and a catalogue update is requested.
    void OnConfigUpdated();

    std::vector<std::shared_ptr<Configuration::IPatchOperation>> CreatePatchOperations(const ConfigGroupList& groups) const;
    std::shared_ptr<Configuration::MergePatchOperation> CreatePatchOperation(const SingleValueConfigBinding& binding,
                                                                             const ConfigGroupList& groups) const;
    std::shared_ptr<Configuration::MergePatchOperation> CreatePatchOperation(const GroupTypeConfigBinding& binding,
                                                                             const ConfigGroupList& groups) const;
    // The group's variables as an object, with "__id" holding its id.
    static Json ToBoundValue(const ConfigGroup& group);

    // None before initialisation and after deinitialisation.
    std::optional<BindingsRegistry> Registry() const;

private:
    void NewPatchGuid();

    std::shared_ptr<Foundation::IFileSystem> _fileSystem;
    std::shared_ptr<Logging::ILogger> _logger;
    Foundation::TargetDirectory _streamingAssets;
    platform::ThreadPool* _pool;

    mutable std::mutex _mutex;
    std::shared_ptr<ZuzoDirService> _service;
    std::optional<BindingsRegistry> _bindingsRegistry;
    Configuration::Guid _patchGuid;
    engine::Subscription _configUpdated;
};

}  // namespace Nuvio::Sdk::ZuzoDir::PatchSource
