/*
 * Holds the remote layer's ready flag, its settings and the one-time notification of readiness.
 * Handlers added early wait in a list that CompleteInitialization raises; those added later are
 * queued one by one on the main thread and can be cancelled until they run. The ready flag is
 * atomic, while the plain settings share a mutex and are copied in and out.
 */
#include "sdk/foundation/Tarsk/Config.h"

#include <algorithm>
#include <atomic>

#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace RavuvEvora::Tarsk {
namespace {

using Nuvio::Sdk::Foundation::ThreadInfo;

std::atomic<bool> g_initialized{false};

struct State {
    std::mutex mutex;
    std::string scopeId;
    std::vector<std::string> variantIds;
    bool automaticApply = true;
};
State& TheState() {
    static State* state = new State();
    return *state;
}

}  // namespace

void OnInitializedEvent::Add(Handler handler) {
    if (!handler) return;
    if (!Config::Initialized()) {
        m_handlers.Add(std::move(handler));
        return;
    }
    // The list and the posted task share this entry, so Remove and Reset can cancel a task that is
    // already queued.
    auto late = std::make_shared<Late>(Late{std::move(handler), true});
    {
        std::lock_guard lock(m_lateMutex);
        m_late.push_back(late);
    }
    ThreadInfo::MainThreadSynchronizationContext().Post([this, late] {
        {
            std::lock_guard lock(m_lateMutex);
            if (!late->alive) return;
            // The entry is retired under the lock and the handler called outside it, so the
            // handler may itself call Add or Remove.
            late->alive = false;
            m_late.erase(std::remove(m_late.begin(), m_late.end(), late), m_late.end());
        }
        try {
            late->handler();
        } catch (...) {
            // A throwing late handler is reported through the same list as the stored ones and
            // does not escape into the queue.
            m_handlers.ReportFailure(std::current_exception());
        }
    });
}

bool OnInitializedEvent::Remove(const Handler& handler) {
    if (m_handlers.Remove(handler)) return true;
    std::lock_guard lock(m_lateMutex);
    // Searches from the back, so of several equal late handlers the one added last is cancelled.
    for (auto it = m_late.rbegin(); it != m_late.rend(); ++it) {
        if ((*it)->alive && (*it)->handler == handler) {
            (*it)->alive = false;
            // A reverse iterator's base() lies one element further on; stepping once first makes
            // the erase hit the matched entry. For index 2 of 3, base() is the end and
            // next(it).base() is index 2.
            m_late.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void OnInitializedEvent::Raise() { m_handlers.Invoke(); }

void OnInitializedEvent::Reset() {
    m_handlers.Clear();
    std::lock_guard lock(m_lateMutex);
    // Clearing the list alone would not cancel anything, because the queued tasks hold their own
    // references.
    for (auto& late : m_late) late->alive = false;
    m_late.clear();
}

bool Config::Initialized() { return g_initialized.load(std::memory_order_acquire); }

Observable<std::string>& Config::VARIAX_ID() {
    static auto* variaxId = new Observable<std::string>();
    return *variaxId;
}

DvrDatabase& Config::Database() {
    static auto* database = new DvrDatabase();
    return *database;
}

std::string Config::ScopeId() {
    std::lock_guard lock(TheState().mutex);
    return TheState().scopeId;
}
void Config::SetScopeId(std::string scopeId) {
    std::lock_guard lock(TheState().mutex);
    TheState().scopeId = std::move(scopeId);
}
std::vector<std::string> Config::VariantIds() {
    std::lock_guard lock(TheState().mutex);
    return TheState().variantIds;
}
void Config::SetVariantIds(std::vector<std::string> variantIds) {
    std::lock_guard lock(TheState().mutex);
    TheState().variantIds = std::move(variantIds);
}
bool Config::AutomaticApply() {
    std::lock_guard lock(TheState().mutex);
    return TheState().automaticApply;
}
void Config::SetAutomaticApply(bool automaticApply) {
    std::lock_guard lock(TheState().mutex);
    TheState().automaticApply = automaticApply;
}

void Config::CompleteInitialization() {
    if (!ThreadInfo::IsMainThread()) {
        ThreadInfo::MainThreadSynchronizationContext().Post([] { CompleteInitialization(); });
        return;
    }
    // The flag is set before the handlers run, so a handler that adds another sends it to the
    // queue instead of the list being raised. The exchange makes repeated calls return here.
    if (g_initialized.exchange(true, std::memory_order_acq_rel)) return;
    OnInitialized.Raise();
}

void Config::Reset() {
    g_initialized.store(false);
    OnInitialized.Reset();
    ConfigUpdated.Clear();
    Database().Clear();
    DynamicVariable<bool>::Clear();
    DynamicVariable<int32_t>::Clear();
    DynamicVariable<double>::Clear();
    DynamicVariable<std::string>::Clear();
    // Subscribers go first, so blanking the value does not notify them; the segmentation
    // identifiers below follow the same order.
    VARIAX_ID().ValueChanged.Clear();
    VARIAX_ID().SetValue("");
    SegmentationIdentifiers::IdentifiersChanged.Clear();
    SegmentationIdentifiers::Reset();
    SetScopeId("");
    SetVariantIds({});
    SetAutomaticApply(true);
}

}  // namespace RavuvEvora::Tarsk
