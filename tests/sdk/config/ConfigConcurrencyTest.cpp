/*
 * Puts one config under concurrent reads while it is being re-patched. Four pool threads loop over
 * a handle and the catalogue, and the test thread installs versions 2 to 40 one after another,
 * which the handle adopts from its own update event. Readers just count violations in atomics; the
 * test thread checks the totals after the pool's scope has closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "platform/tasks/ThreadPool.h"
#include "support/sdk/config/ConfigServiceFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Testing;

namespace {

// Readers on pool threads keep reading the live handle and the catalogue while the main
// thread re-patches and adopts: every read must be one whole published version (both
// members equal), and no reader may ever go back to an older version.
class ConfigConcurrencyTest : public ConfigServiceFixture {};

// Both members carry the same number, so First 7 beside Second 6 would reveal a mix of two
// versions.
Json Pair(int64_t version) { return Json{{"First", version}, {"Second", version}}; }

TEST_F(ConfigConcurrencyTest, ReadersSeeTheOldOrTheNewVersionNeverAMix) {
    constexpr int c_Readers = 4;
    constexpr int64_t c_Versions = 40;
    m_Source->SetPatch(1, {{"test-pair", "", Pair(1)}});
    auto service = MakeService(R"({"test-pair": {"First": 0, "Second": 0}})", {m_Source});
    Await(service->Initialize());
    auto handle = service->GetHandle<PairConfig>();
    // The raw pointer stays valid because the subscription is declared after the handle and so is
    // destroyed before it.
    auto adopt = handle->UpdateAvailable().Subscribe([h = handle.get()] { h->UpdateConfig(); });
    std::shared_ptr<ConfigCatalog> catalog = service->Catalog();

    std::atomic<bool> stop{false};
    std::atomic<int64_t> published{1};
    std::atomic<int> torn{0};
    std::atomic<int> outOfOrder{0};
    std::atomic<int64_t> reads{0};
    // Keeps version 2 back until all four readers are running, so that updates and reads really
    // overlap.
    std::latch started(c_Readers);
    {
        platform::ThreadPool readers(c_Readers);
        for (int r = 0; r < c_Readers; ++r) {
            readers.Post([&] {
                int64_t lastHandle = 0;
                int64_t lastCatalog = 0;
                started.count_down();
                while (!stop.load(std::memory_order_acquire)) {
                    auto fromHandle = handle->Config();
                    auto fromCatalog = catalog->GetConfig<PairConfig>();
                    // Version v is published only after v - 1 was recorded here.
                    const int64_t ceiling = published.load(std::memory_order_acquire) + 1;
                    for (const PairConfig* seen : {fromHandle.get(), static_cast<const PairConfig*>(fromCatalog.get())}) {
                        if (seen->First != seen->Second) ++torn;
                    }
                    if (fromHandle->First < lastHandle || fromCatalog->First < lastCatalog) ++outOfOrder;
                    // With published at 5, version 6 may already be visible, since the patch lands
                    // before the store; 7 may not.
                    if (fromCatalog->First > ceiling || fromHandle->First > ceiling) ++outOfOrder;
                    lastHandle = fromHandle->First;
                    lastCatalog = fromCatalog->First;
                    ++reads;
                }
            });
        }
        started.wait();
        for (int64_t version = 2; version <= c_Versions; ++version) {
            m_Source->SetPatch(static_cast<uint64_t>(version), {{"test-pair", "", Pair(version)}});
            RequestAndWait(service);
            published.store(version, std::memory_order_release);
            ASSERT_EQ(handle->Config()->First, version);
        }
        stop.store(true, std::memory_order_release);
    }

    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
    // Zero violations would prove little if the readers had hardly run.
    EXPECT_GT(reads.load(), c_Versions);
    EXPECT_EQ(catalog->GetConfig<PairConfig>()->Second, c_Versions);
}

}  // namespace
