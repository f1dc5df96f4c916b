/*
 * Covers the initialisation event and the update events of the remote configuration. The driver
 * plays the remote side: completing initialisation sets the flag and then raises the handlers, at
 * once on the main thread or at the next pump when called from another thread. Handlers added
 * after that point are queued for a pump instead of being stored. The configuration and its events
 * are static, so the driver and the handlers meet there without passing an object around.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "support/sdk/SdkTestFixture.h"

using namespace RavuvEvora::Tarsk;
using Nuvio::Sdk::Foundation::ThreadInfo;

namespace {

class ConfigTest : public Nuvio::Sdk::Testing::SdkTestFixture {};

// Records what a handler observes while it runs. It is registered by address, so it must outlive
// the registration and any pending pump.
struct Waiter {
    int calls = 0;
    bool onMain = false;
    bool sawInitialized = false;
    void OnInitialized() {
        ++calls;
        onMain = ThreadInfo::IsMainThread();
        // Read inside the handler, because a check after the call could not tell whether the flag
        // was set before or after the handlers ran.
        sawInitialized = Config::Initialized();
    }
};

}  // namespace

TEST_F(ConfigTest, HandlersAddedBeforeAndAfterInitialisationRunOnceEachOnTheMainThread) {
    Waiter early, late;
    Config::OnInitialized.Add(&early, &Waiter::OnInitialized);
    // Called on the main thread, so the stored handler has run by the time this returns, with no
    // pump needed.
    RemoteLayerDriver::CompleteInitialization();
    EXPECT_EQ(early.calls, 1);
    EXPECT_TRUE(early.sawInitialized);  // the flag is set before the handlers run
    EXPECT_TRUE(early.onMain);

    Config::OnInitialized.Add(&late, &Waiter::OnInitialized);
    EXPECT_EQ(late.calls, 0);  // never inside the add
    Pump();
    EXPECT_EQ(late.calls, 1);
    EXPECT_TRUE(late.onMain);

    RemoteLayerDriver::CompleteInitialization();  // a later update raises nothing
    Pump();
    EXPECT_EQ(early.calls, 1);
    EXPECT_EQ(late.calls, 1);
    EXPECT_EQ(Config::OnInitialized.Count(), 1u);  // the late handler was not stored
}

TEST_F(ConfigTest, CompletionFromAPoolThreadRunsTheHandlersOnTheMainThreadInOrder) {
    std::vector<int> order;
    Waiter w;
    Config::OnInitialized.Add([&] { order.push_back(1); });
    Config::OnInitialized.Add(&w, &Waiter::OnInitialized);
    Config::OnInitialized.Add([&] { order.push_back(3); });
    // Joining first guarantees that the completion was already requested, so the false flag that
    // follows means it waits for the pump and not that the thread is still starting.
    std::thread([] { RemoteLayerDriver::CompleteInitialization(); }).join();
    EXPECT_FALSE(Config::Initialized());
    Pump();
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(w.calls, 1);
    EXPECT_TRUE(w.onMain);
}

TEST_F(ConfigTest, RemovingAHandlerBeforeItRunsCancelsItAlsoWhenItWasAddedLate) {
    Waiter stored, late;
    Config::OnInitialized.Add(&stored, &Waiter::OnInitialized);
    // Removal matches the pair of object and method, so the same two arguments as in the add are
    // needed.
    EXPECT_TRUE(Config::OnInitialized.Remove(&stored, &Waiter::OnInitialized));
    RemoteLayerDriver::CompleteInitialization();
    Config::OnInitialized.Add(&late, &Waiter::OnInitialized);
    // A late handler is in the queue and not in the stored list, yet removing it before the pump
    // still has to cancel it.
    EXPECT_TRUE(Config::OnInitialized.Remove(&late, &Waiter::OnInitialized));
    Pump();
    EXPECT_EQ(stored.calls, 0);
    EXPECT_EQ(late.calls, 0);
}

TEST_F(ConfigTest, AThrowingHandlerIsLoggedAndTheNextStillRuns) {
    Waiter w;
    Config::OnInitialized.Add([] { throw std::runtime_error("boom"); });
    Config::OnInitialized.Add(&w, &Waiter::OnInitialized);
    EXPECT_NO_THROW(RemoteLayerDriver::CompleteInitialization());
    EXPECT_EQ(w.calls, 1);
    // This handler is added after initialisation, so its exception surfaces in the pump; it is
    // caught there and logged with the same text as for stored handlers.
    Config::OnInitialized.Add([] { throw std::runtime_error("late boom"); });
    EXPECT_NO_THROW(Pump());
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error),
              (std::vector<std::string>{"Error invoking OnInitialized event\nboom",
                                        "Error invoking OnInitialized event\nlate boom"}));
}

TEST_F(ConfigTest, SegmentIdentifiersRaiseOnlyWhenTheyChange) {
    using RavuvEvora::Orbix::SegmentationIdentifiers;
    int raised = 0;
    Config::SegmentationIdentifiers::IdentifiersChanged.Add([&] { ++raised; });
    RemoteLayerDriver::PushSegmentation("seg-a");
    RemoteLayerDriver::PushSegmentation("seg-a");
    RemoteLayerDriver::PushSegmentation("seg-b");
    // Three pushes make two changes: the first \"seg-a\" replaces the initial value, the repeat is
    // skipped and \"seg-b\" differs.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(SegmentationIdentifiers::PlayerSegmentsId(), "seg-b");
}

TEST_F(ConfigTest, ConfigUpdatedIsRaisedAfterEveryAppliedUpdate) {
    int updates = 0;
    Config::ConfigUpdated.Add([&] { ++updates; });
    RemoteLayerDriver::PushUpdate(nlohmann::json{{"A", 1}});
    // No values are passed here, yet the event is raised again. The push before it counted as
    // well, although initialisation was not complete.
    RemoteLayerDriver::CompleteFirstUpdate();
    EXPECT_EQ(updates, 2);
}
