/*
 * Turns the groups held by a ZuzoDirService into merge operations for the catalogue. Initialize
 * settles the service, waits for its load, subscribes to its updates and then reads the bindings.
 * ReadPatchAsync pairs the current guid with operations built from one snapshot of the groups,
 * while an update comes in through OnConfigUpdated, which changes the guid and asks for another
 * read. One mutex guards the service pointer, the bindings and the guid; it is not held while the
 * configuration loads, the file is read or operations are built.
 */
#include "sdk/config/ZuzoDir/PatchSource/ZuzoDirPatchSource.h"


#include "engine/Debug.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/text/Guid.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Reflection/ReflectionUtility.h"

namespace Nuvio::Sdk::ZuzoDir::PatchSource {

using Configuration::IPatchOperation;
using Configuration::MergePatchOperation;

namespace {


// With duplicate ids the first group in list order wins. The pointer refers into the list, so it
// is valid only as long as the caller keeps the list alive.
const ConfigGroup* FindById(const ConfigGroupList& groups, std::string_view id) {
    for (const ConfigGroup& group : groups)
        if (group.HasId(id)) return &group;
    return nullptr;
}

}  // namespace

ZuzoDirPatchSource::ZuzoDirPatchSource() : ZuzoDirPatchSource(Foundation::IFileSystem::Default(), nullptr) {}

ZuzoDirPatchSource::ZuzoDirPatchSource(std::shared_ptr<Foundation::IFileSystem> fileSystem,
                                       std::shared_ptr<ZuzoDirService> service, Foundation::TargetDirectory streamingAssets,
                                       platform::ThreadPool* pool, std::shared_ptr<Logging::ILogger> logger)
    : _fileSystem(std::move(fileSystem)),
      _logger(logger ? std::move(logger) : Logging::LoggerFactory::Create(c_LoggerCategory)),
      _streamingAssets(std::move(streamingAssets)),
      _pool(pool ? pool : &platform::ThreadPool::Default()),
      _service(std::move(service)),
      _patchGuid(platform::Guid::NewGuid()) {}

void ZuzoDirPatchSource::RegisterType() {
    // A function-local static is initialised once, even with concurrent callers, so repeated calls
    // register nothing more.
    static const bool registered = [] {
        Foundation::ReflectionUtility::Register<ZuzoDirPatchSource>(c_TypeName).Implements<Configuration::IPatchSource>();
        return true;
    }();
    (void)registered;
}

Configuration::Guid ZuzoDirPatchSource::PatchGuid() const {
    std::lock_guard lock(_mutex);
    return _patchGuid;
}

void ZuzoDirPatchSource::NewPatchGuid() {
    const Configuration::Guid guid = platform::Guid::NewGuid();
    std::lock_guard lock(_mutex);
    _patchGuid = guid;
}

std::optional<BindingsRegistry> ZuzoDirPatchSource::Registry() const {
    std::lock_guard lock(_mutex);
    return _bindingsRegistry;
}

void ZuzoDirPatchSource::Initialize() {
    std::shared_ptr<ZuzoDirService> service;
    {
        std::lock_guard lock(_mutex);
        // A service given to the constructor takes precedence over the instance. The local copy
        // lets the load below run without the mutex.
        if (!_service) _service = ZuzoDirService::Instance();
        service = _service;
    }
    if (service) {
        // The stored ZuzoDir configuration is in place before the first patch is read. Its
        // failure (a broken shipped defaults file) leaves ZuzoDir without groups; the
        // catalogue keeps its own content.
        try {
            // The task captures its own shared pointer, so the service stays alive on the pool
            // thread.
            platform::BlockingWait(_pool->Run([service] { return service->Load(); }));
        } catch (const std::exception& e) {
            _logger->LogError(std::string("The stored ZuzoDir configuration could not be loaded: ") + e.what());
        }
        // Subscribed even after a failed load, so that later updates still bring in groups. The
        // lambda holds a bare this, so the subscription must not outlive this object.
        _configUpdated = service->ConfigUpdated().Subscribe([this] { OnConfigUpdated(); });
    } else {
        _logger->LogWarning("No ZuzoDir service is installed: ZuzoDir patches nothing.");
    }

    std::optional<BindingsRegistry> registry;
    try {
        // An absent file is no error: registry stays none and ends up as the empty registry below.
        if (_fileSystem->FileExists(c_BindingsFilePath, _streamingAssets)) {
            registry = BindingsRegistry::Parse(_fileSystem->ReadTextFile(c_BindingsFilePath, _streamingAssets));
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Exception reading the bindings registry: ") + e.what());
        registry.reset();
    }
    std::lock_guard lock(_mutex);
    // An empty registry, unlike none, marks the source as initialised with nothing bound.
    _bindingsRegistry = registry ? std::move(registry) : BindingsRegistry{};
}

void ZuzoDirPatchSource::Deinitialize() {
    // The handler locks _mutex through NewPatchGuid, so the subscription ends before this method
    // takes that lock. _service is kept and is used again by another Initialize.
    _configUpdated.Unsubscribe();
    std::lock_guard lock(_mutex);
    _bindingsRegistry.reset();
}

void ZuzoDirPatchSource::OnConfigUpdated() {
    // The guid changes before the request, so a read started by the request already sees the new
    // identity.
    NewPatchGuid();
    Configuration::Config::RequestCatalogUpdate();
}

Configuration::Patch ZuzoDirPatchSource::ReadPatchAsync() {
    // An update landing between this line and the snapshot gives newer groups under the old guid,
    // and the requested catalogue update then picks up the new one. In the reverse order, old
    // groups could carry the new guid and pass for current.
    const Configuration::Guid guid = PatchGuid();
    std::shared_ptr<ZuzoDirService> service;
    {
        std::lock_guard lock(_mutex);
        service = _service;
    }
    // Holding the shared pointer keeps the list, and the group pointers found in it, valid until
    // the operations are built.
    const std::shared_ptr<const ConfigGroupList> groups =
        service ? service->ConfigGroups() : std::make_shared<const ConfigGroupList>();
    return Configuration::Patch(guid, CreatePatchOperations(*groups));
}

std::vector<std::shared_ptr<IPatchOperation>> ZuzoDirPatchSource::CreatePatchOperations(
    const ConfigGroupList& groups) const {
    std::vector<std::shared_ptr<IPatchOperation>> operations;
    // Works on a copy, so the loops run without the mutex.
    const std::optional<BindingsRegistry> registry = Registry();
    if (!registry) return operations;
    for (const auto& binding : registry->SimpleBindings)
        if (auto operation = CreatePatchOperation(binding, groups)) operations.push_back(std::move(operation));
    for (const auto& binding : registry->GroupTypeBindings)
        if (auto operation = CreatePatchOperation(binding, groups)) operations.push_back(std::move(operation));
    return operations;
}

std::shared_ptr<MergePatchOperation> ZuzoDirPatchSource::CreatePatchOperation(const SingleValueConfigBinding& binding,
                                                                              const ConfigGroupList& groups) const {
    try {
        // An empty GroupId stands for the general group. A group that is not in the list gives no
        // operation.
        const ConfigGroup* group =
            FindById(groups, binding.GroupId.empty() ? std::string_view(ConfigGroup::c_GeneralGroupId) : binding.GroupId);
        if (!group) return nullptr;
        Json value;
        // For variables {"speed": 3}, the name "speed" binds the bare 3, while an empty name binds
        // the whole object plus "__id".
        if (binding.VariableName.empty()) {
            value = ToBoundValue(*group);
        } else {
            const Json& variables = group->Variables();
            auto it = variables.find(binding.VariableName);
            // A missing variable makes no operation, but one that is present with a null value
            // still does.
            if (it == variables.end()) return nullptr;
            value = *it;
        }
        return std::make_shared<MergePatchOperation>(binding.ConfigId, binding.PropertyPath(), std::move(value));
    } catch (...) {
        // A failure costs only this binding: the null result is dropped by CreatePatchOperations,
        // which goes on with the next one.
        _logger->LogError("Error when creating patch operation for single value binding to " + binding.GroupId + ":" +
                              binding.VariableName,
                          std::current_exception());
        return nullptr;
    }
}

std::shared_ptr<MergePatchOperation> ZuzoDirPatchSource::CreatePatchOperation(const GroupTypeConfigBinding& binding,
                                                                              const ConfigGroupList& groups) const {
    try {
        // Matches are collected in list order: groups of types A, B, A with a binding to A give an
        // array of two objects. Groups without a type never match.
        Json values = Json::array();
        for (const ConfigGroup& group : groups)
            if (group.Type() && *group.Type() == binding.GroupType) values.push_back(ToBoundValue(group));
        // Without a match there is no operation at all, rather than one that carries an empty
        // array.
        if (values.empty()) return nullptr;
        return std::make_shared<MergePatchOperation>(binding.ConfigId, binding.PropertyPath(), std::move(values));
    } catch (...) {
        _logger->LogError("Error when creating patch operation for group binding to type " + binding.GroupType,
                          std::current_exception());
        return nullptr;
    }
}

Json ZuzoDirPatchSource::ToBoundValue(const ConfigGroup& group) {
    // Works on a copy, so the shared snapshot stays unchanged. A variable that is itself named
    // "__id" is overwritten, and a group without id gets null there.
    Json value = group.Variables();
    value["__id"] = group.Id() ? Json(*group.Id()) : Json();
    return value;
}

}  // namespace Nuvio::Sdk::ZuzoDir::PatchSource
