#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "sdk/foundation/Reflection/ReflectionUtility.h"
#include "sdk/foundation/Services/IServiceProvider.h"

namespace Nuvio::Sdk {

// Discovers the providers of a service among the registered types. On the first request
// for a service every concrete provider class of it is created once (without arguments;
// a class whose creation throws is skipped for good) and kept, so a class providing
// several services is one instance. A request answers the service of the provider with
// the highest priority (0 unless set; the first registered wins a tie).
class CrossModuleServiceProvider {
public:
    static void SetPriority(const std::string& _fullTypeName, int32_t _priority);
    static int32_t GetPriority(const std::string& _fullTypeName);

    // Null when no provider is registered or the chosen one gives none.
    template <class T>
    static std::shared_ptr<T> GetService() {
        Foundation::Type providerType = Foundation::ReflectionUtility::TypeOf<IServiceProvider<T>>();
        auto chosen = ChooseProvider(providerType, std::type_index(typeid(IServiceProvider<T>)));
        if (!chosen) return nullptr;
        return std::static_pointer_cast<IServiceProvider<T>>(chosen)->GetService();
    }

    // Forgets the kept provider instances and priorities (tests).
    static void Reset();

private:
    // The chosen provider, cast to the provider interface.
    static std::shared_ptr<void> ChooseProvider(Foundation::Type _providerType, std::type_index _providerInterface);
};

}  // namespace Nuvio::Sdk
