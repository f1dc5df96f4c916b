#include "sdk/ads/Facade/PolicyBasedBannerAdProvider.h"

#include <chrono>

#include "platform/tasks/Delay.h"
#include "sdk/foundation/Ads/AdUnitInfo.h"

namespace Nuvio::Sdk::Ads {

PolicyBasedBannerAdProvider::PolicyBasedBannerAdProvider(
    std::shared_ptr<IBannerAdService> provider, std::shared_ptr<Configuration::IConfigHandle<BannerWaterfallConfig>> config,
    std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock)
    : m_provider(std::move(provider)), m_config(std::move(config)), m_logger(std::move(logger)), m_clock(std::move(clock)) {}

platform::Task<void> PolicyBasedBannerAdProvider::InitializeAsync(std::shared_ptr<PolicyBasedBannerAdProvider> self) {
    co_await self->m_provider->InitializeAsync();
}

void PolicyBasedBannerAdProvider::LoadAd(std::string_view placementName) {
    if (m_loading || m_loaded) return;
    m_loading = true;
    platform::FireAndForget(Load(weak_from_this(), std::string(placementName)), "banner load");
}

platform::Task<void> PolicyBasedBannerAdProvider::Load(std::weak_ptr<PolicyBasedBannerAdProvider> weak,
                                                       std::string placement) {
    for (int32_t round = 0;; ++round) {
        BannerWaterfallConfig config;
        std::shared_ptr<platform::IClock> clock;
        uint64_t generation = 0;
        {
            auto self = weak.lock();
            if (!self) co_return;
            config = *self->m_config->Config();
            clock = self->m_clock;
            generation = self->m_generation;
            if (config.Ads.empty()) {
                self->m_loading = false;
                self->m_events.AdLoadFailed.Invoke(AdUnitInfo(std::string(), placement));
                co_return;
            }
        }
        const int32_t rounds = config.Rounds();
        const int32_t inCycle = round % rounds;
        if (round > 0 && inCycle == 0) {
            if (auto self = weak.lock()) self->m_events.AdLoadFailed.Invoke(AdUnitInfo(std::string(), placement));
        }
        const double delayMs = config.DelayBeforeRound(round > 0 && inCycle == 0 ? rounds : inCycle);
        if (delayMs > 0)
            co_await platform::Delay(
                std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double, std::milli>(delayMs)), {},
                clock);
        for (const auto& unit : config.Ads) {
            platform::Task<bool> attempt;
            {
                auto self = weak.lock();
                if (!self) co_return;
                // The provider keeps a banner whose load failed: discard it before a new try.
                if (self->m_provider->CanShowAd(unit.AdUnitId)) self->m_provider->DestroyAd(unit.AdUnitId);
                attempt = self->m_provider->LoadAdAsync(unit.AdUnitId, placement, self->m_style);
            }
            bool loaded = false;
            try {
                loaded = co_await attempt;
            } catch (...) {
                if (auto self = weak.lock())
                    self->m_logger->LogError("Exception while loading " + unit.AdUnitId, std::current_exception());
            }
            if (!loaded) continue;
            auto self = weak.lock();
            if (!self) co_return;
            self->m_loading = false;
            if (generation != self->m_generation) {
                // Discarded while it loaded.
                self->m_provider->DestroyAd(unit.AdUnitId);
                co_return;
            }
            self->m_loaded = unit.AdUnitId;
            self->m_events.AdLoaded.Invoke(AdUnitInfo(unit.AdUnitId, placement));
            co_return;
        }
    }
}

void PolicyBasedBannerAdProvider::ShowAd() {
    if (!m_loaded) return;
    m_shown = true;
    m_provider->ShowAd(*m_loaded);
}

void PolicyBasedBannerAdProvider::HideAd() {
    if (!m_loaded) return;
    m_shown = false;
    m_provider->HideAd(*m_loaded);
}

void PolicyBasedBannerAdProvider::DestroyAd() {
    ++m_generation;
    if (!m_loaded) return;
    m_provider->DestroyAd(*m_loaded);
    m_loaded.reset();
    m_shown = false;
}

AdRect PolicyBasedBannerAdProvider::GetAdRect() { return m_loaded ? m_provider->GetAdRect(*m_loaded) : AdRect{}; }

void PolicyBasedBannerAdProvider::SetAdStyle(const IReadOnlyBannerStyle& style) {
    m_style = BannerStyle(style.Position(), style.BackgroundColor());
    if (m_loaded) m_provider->SetAdStyle(*m_loaded, m_style);
}

}  // namespace Nuvio::Sdk::Ads
