/*
 * Runs rounds over the configured ad units until one loads, the list is empty or the client is
 * gone. Each round reads the configuration afresh, waits its delay and then awaits one load per
 * unit. The client is locked only for short calls and released before each wait, so a waiting
 * waterfall does not keep it alive.
 */
#include "sdk/ads/Facade/AdWaterfall.h"

#include <chrono>

#include "platform/tasks/Delay.h"

namespace Nuvio::Sdk::Ads {

platform::Task<std::optional<WaterfallAdUnit>> AdWaterfall::Run(std::weak_ptr<IWaterfallClient> weak) {
    for (int32_t round = 0;; ++round) {
        WaterfallConfig config;
        std::shared_ptr<platform::IClock> clock;
        {
            auto client = weak.lock();
            if (!client) co_return std::nullopt;
            config = client->CurrentWaterfall();
            clock = client->WaterfallClock();
        }
        if (config.Ads.empty()) co_return std::nullopt;
        const int32_t rounds = config.Rounds();
        // With 3 rounds, round 3 gives 0: the cycle has failed, and the delay is asked for with 3,
        // not 0. Round 4 gives 1 and its usual delay.
        const int32_t inCycle = round % rounds;
        if (round > 0 && inCycle == 0) {
            if (auto client = weak.lock()) client->OnCycleFailed();
        }
        const double delayMs = config.DelayBeforeRound(round > 0 && inCycle == 0 ? rounds : inCycle);
        if (delayMs > 0)
            co_await platform::Delay(
                std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double, std::milli>(delayMs)), {},
                clock);
        for (const auto& unit : config.Ads) {
            platform::Task<bool> attempt;
            {
                auto client = weak.lock();
                if (!client) co_return std::nullopt;
                attempt = client->TryLoad(unit);
            }
            bool loaded = false;
            std::exception_ptr error;
            try {
                loaded = co_await attempt;
            } catch (...) {
                error = std::current_exception();
            }
            if (error) {
                // A load that throws counts as a failed one: the client hears of it and the next
                // unit is tried.
                if (auto client = weak.lock()) client->OnLoadError(unit, error);
                continue;
            }
            if (loaded) co_return unit;
        }
    }
}

platform::Task<void> AdWaterfall::ThenOnCompletion(platform::Task<void> first, std::function<void()> then) {
    co_await first;
    then();
}

}  // namespace Nuvio::Sdk::Ads
