#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Delegates/DelegateList.h"
#include "sdk/foundation/Tarsk/Observable.h"

namespace RavuvEvora::Orbix {
class SegmentationIdentifiers;
}

namespace RavuvEvora::Tarsk {

class DvrDatabase;

// Config::OnInitialized. A handler added before the remote layer is initialised is stored
// and runs once when initialisation completes, in subscription order. A handler added
// afterwards is not stored: it runs once, later, from the main-thread queue (never inside
// the add); removing it before then cancels it. Main thread only.
class OnInitializedEvent {
public:
    using Handler = Nuvio::Sdk::Foundation::Delegate<>;

    void Add(Handler handler);
    template <class T, class M>
    void Add(T* target, M method) {
        Add(Handler(target, method));
    }
    // Removes a stored handler, or cancels a late one that has not run yet.
    bool Remove(const Handler& handler);
    template <class T, class M>
    bool Remove(T* target, M method) {
        return Remove(Handler(target, method));
    }

    size_t Count() const { return m_handlers.Count(); }

private:
    friend class Config;
    struct Late {
        Handler handler;
        bool alive = true;
    };
    void Raise();
    void Reset();

    Nuvio::Sdk::Foundation::DelegateList<> m_handlers{"OnInitialized", "RavuvEvora.Tarsk.Config"};
    mutable std::mutex m_lateMutex;
    std::vector<std::shared_ptr<Late>> m_late;
};

// The remote-variable layer's readiness and state. The game reads only Initialized and
// OnInitialized; the remote layer fills the rest.
class Config {
public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Tarsk.Config";

    // True once the remote layer has finished its first configuration update.
    static bool Initialized();
    static inline OnInitializedEvent OnInitialized;

    using SegmentationIdentifiers = ::RavuvEvora::Orbix::SegmentationIdentifiers;

    // The player's variant-testing id.
    static Observable<std::string>& VARIAX_ID();
    static DvrDatabase& Database();
    static std::string ScopeId();
    static void SetScopeId(std::string scopeId);
    static std::vector<std::string> VariantIds();
    static void SetVariantIds(std::vector<std::string> variantIds);
    static bool AutomaticApply();
    static void SetAutomaticApply(bool automaticApply);
    // Raised on the main thread after every configuration update the remote layer applied.
    static inline Nuvio::Sdk::Foundation::DelegateList<> ConfigUpdated{"ConfigUpdated", c_LoggerCategory};

    // Called by the remote layer at the end of its first configuration update: sets
    // Initialized, then runs the stored OnInitialized handlers once, on the main thread (a
    // call from another thread is posted there). Later calls do nothing.
    static void CompleteInitialization();

    // Back to the start state: not initialised, no handlers, empty stores (for tests).
    static void Reset();
};

}  // namespace RavuvEvora::Tarsk
