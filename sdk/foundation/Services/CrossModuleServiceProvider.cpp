/*
 * Picks the provider object that answers for a service. The reflection registry lists the
 * implementing types; each is instantiated if needed, cast to the requested interface and compared
 * by priority. Priorities, instances and failed types share one process-wide state under one
 * mutex.
 */
#include "sdk/foundation/Services/CrossModuleServiceProvider.h"

#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk {

namespace {

struct ProviderState {
    std::mutex mutex;
    std::unordered_map<std::string, int32_t> priorities;
    // Keyed by concrete type rather than by interface, which is how a class implementing several
    // provider interfaces stays a single object.
    std::unordered_map<Foundation::Type, std::shared_ptr<void>> instances;
    std::unordered_set<Foundation::Type> failed;
};

ProviderState& State() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* state = new ProviderState();
    return *state;
}

}  // namespace

void CrossModuleServiceProvider::SetPriority(const std::string& _fullTypeName, int32_t _priority) {
    std::lock_guard lock(State().mutex);
    State().priorities[_fullTypeName] = _priority;
}

int32_t CrossModuleServiceProvider::GetPriority(const std::string& _fullTypeName) {
    std::lock_guard lock(State().mutex);
    auto it = State().priorities.find(_fullTypeName);
    return it == State().priorities.end() ? 0 : it->second;
}

void CrossModuleServiceProvider::Reset() {
    std::lock_guard lock(State().mutex);
    State().priorities.clear();
    State().instances.clear();
    // Classes that threw earlier get another try after this.
    State().failed.clear();
}

std::shared_ptr<void> CrossModuleServiceProvider::ChooseProvider(Foundation::Type _providerType,
                                                                std::type_index _providerInterface) {
    using Foundation::ReflectionUtility;
    auto types = ReflectionUtility::GetImplementingTypes(_providerType, Foundation::TypeFilters::None);
    auto& state = State();
    // Held while providers are constructed as well, so a provider's constructor must not call back
    // into this class: the mutex is not recursive.
    std::lock_guard lock(state.mutex);

    std::shared_ptr<void> best;
    int64_t bestPriority = std::numeric_limits<int64_t>::min();
    for (Foundation::Type type : types) {
        if (state.failed.count(type)) continue;
        auto& instance = state.instances[type];
        if (!instance) {
            try {
                instance = ReflectionUtility::CreateInstance(type);
            } catch (const std::exception& e) {
                // The lookup above inserted an empty slot; it is removed here and the type is
                // remembered as failed, so later requests skip it.
                state.instances.erase(type);
                state.failed.insert(type);
                Logging::LoggerFactory::Create<CrossModuleServiceProvider>()->LogWarning(
                    "Could not create the service provider " + type->FullName() + ": " + e.what());
                continue;
            }
        }
        auto provider = ReflectionUtility::Cast(type, state.instances[type], _providerInterface);
        if (!provider) continue;
        auto it = state.priorities.find(type->FullName());
        int64_t priority = it == state.priorities.end() ? 0 : it->second;
        // The strict comparison keeps the earlier type on a tie: priorities 0, 5, 5 choose the
        // second type.
        if (!best || priority > bestPriority) {
            best = std::move(provider);
            bestPriority = priority;
        }
    }
    return best;
}

}  // namespace Nuvio::Sdk
