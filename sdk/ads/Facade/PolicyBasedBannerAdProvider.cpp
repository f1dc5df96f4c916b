/*
 * Loads one banner through the waterfall and directs show, hide, style and destroy calls to the
 * unit that loaded. LoadAd starts a run whose result returns on the main thread to
 * OnWaterfallEnded, which stores the unit and raises the event. DestroyAd raises a generation
 * number, by which a result from an earlier load is recognised and discarded. Without a loaded
 * unit, show and hide do nothing and a style is only remembered.
 */
#include "sdk/ads/Facade/PolicyBasedBannerAdProvider.h"

#include <chrono>
#include <utility>

#include "sdk/foundation/Threading/ThreadInfo.h"
#include "sdk/foundation/Ads/AdUnitInfo.h"

namespace Nuvio::Sdk::Ads {

PolicyBasedBannerAdProvider::PolicyBasedBannerAdProvider(
    std::shared_ptr<IBannerAdService> provider, std::shared_ptr<Configuration::IConfigHandle<BannerWaterfallConfig>> config,
    std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock)
    : m_provider(std::move(provider)), m_config(std::move(config)), m_logger(std::move(logger)), m_clock(std::move(clock)) {}

// Initialises the provider only; no banner is loaded until LoadAd is called.
platform::Task<void> PolicyBasedBannerAdProvider::InitializeAsync(const std::shared_ptr<PolicyBasedBannerAdProvider>& self) {
    return self->m_provider->InitializeAsync();
}

void PolicyBasedBannerAdProvider::LoadAd(std::string_view placementName) {
    // A call during a load or with a banner already held is ignored, and its placement name with
    // it.
    if (m_loading || m_loaded) return;
    m_loading = true;
    m_placement = std::string(placementName);
    const uint64_t generation = m_generation;
    std::weak_ptr<PolicyBasedBannerAdProvider> weak = weak_from_this();
    platform::Task<std::optional<WaterfallAdUnit>> run = AdWaterfall::Run(std::weak_ptr<IWaterfallClient>(weak));
    // The running waterfall keeps its own state alive until its continuations have run.
    auto* state = run.StatePtr().get();
    // The state is captured as a raw pointer, because a shared one stored in its own continuation
    // would keep it alive in a cycle. The unit is copied out here, before the hop to the main
    // thread, when the state may be gone.
    state->OnDone([weak, state, generation] {
        std::optional<WaterfallAdUnit> unit;
        // An exception leaves the unit empty, so it ends in AdLoadFailed like a waterfall without
        // a result.
        if (!state->Exception()) unit = state->Copy();
        Foundation::ThreadInfo::RunOnMainThread([weak, unit, generation] {
            if (auto self = weak.lock()) self->OnWaterfallEnded(unit, generation);
        });
    });
}

platform::Task<bool> PolicyBasedBannerAdProvider::TryLoad(const WaterfallAdUnit& unit) {
    // The provider keeps a banner whose load failed: discard it before a new try.
    if (m_provider->CanShowAd(unit.AdUnitId)) m_provider->DestroyAd(unit.AdUnitId);
    // The style is read at each attempt, so one set while the waterfall runs applies from the next
    // unit on.
    return m_provider->LoadAdAsync(unit.AdUnitId, m_placement, m_style);
}

void PolicyBasedBannerAdProvider::OnLoadError(const WaterfallAdUnit& unit, std::exception_ptr error) {
    m_logger->LogError("Exception while loading " + unit.AdUnitId, error);
}

// Reports an empty ad unit id, as no single unit is meant. The load stays marked as running,
// because the waterfall starts another cycle.
void PolicyBasedBannerAdProvider::OnCycleFailed() { m_events.AdLoadFailed.Invoke(AdUnitInfo(std::string(), m_placement)); }

void PolicyBasedBannerAdProvider::OnWaterfallEnded(std::optional<WaterfallAdUnit> unit, uint64_t generation) {
    // Cleared before the events are raised, so a handler of AdLoadFailed can call LoadAd again.
    m_loading = false;
    if (!unit) {
        m_events.AdLoadFailed.Invoke(AdUnitInfo(std::string(), m_placement));
        return;
    }
    // For example, a load starts at generation 0 and DestroyAd makes it 1: the result still
    // carries 0, so its banner is destroyed and no event is raised.
    if (generation != m_generation) {
        // Discarded while it loaded.
        m_provider->DestroyAd(unit->AdUnitId);
        return;
    }
    m_loaded = unit->AdUnitId;
    m_events.AdLoaded.Invoke(AdUnitInfo(unit->AdUnitId, m_placement));
}

void PolicyBasedBannerAdProvider::ShowAd() {
    if (!m_loaded) return;
    m_shown = true;
    // Copies of the loaded unit here and below: a callback the provider raises inside the
    // call may discard the banner and with it the string the provider would still read.
    const std::string adUnitId = *m_loaded;
    m_provider->ShowAd(adUnitId);
}

void PolicyBasedBannerAdProvider::HideAd() {
    if (!m_loaded) return;
    m_shown = false;
    const std::string adUnitId = *m_loaded;
    m_provider->HideAd(adUnitId);
}

void PolicyBasedBannerAdProvider::DestroyAd() {
    // Raised even when nothing is loaded, which is how a load still running gets discarded.
    ++m_generation;
    if (!m_loaded) return;
    // Emptied before the provider is called, so a callback from inside that call finds no banner
    // here.
    const std::string adUnitId = *std::exchange(m_loaded, std::nullopt);
    m_shown = false;
    m_provider->DestroyAd(adUnitId);
}

AdRect PolicyBasedBannerAdProvider::GetAdRect() {
    if (!m_loaded) return AdRect{};
    const std::string adUnitId = *m_loaded;
    return m_provider->GetAdRect(adUnitId);
}

void PolicyBasedBannerAdProvider::SetAdStyle(const IReadOnlyBannerStyle& style) {
    m_style = BannerStyle(style.Position(), style.BackgroundColor());
    if (!m_loaded) return;
    const std::string adUnitId = *m_loaded;
    // A copy, so a callback that sets another style does not change the one the provider is
    // reading.
    const BannerStyle applied = m_style;
    m_provider->SetAdStyle(adUnitId, applied);
}

}  // namespace Nuvio::Sdk::Ads
