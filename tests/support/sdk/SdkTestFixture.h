#pragma once

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

namespace Nuvio::Sdk::Testing {

// Puts the SDK's process-wide state back to its start: this thread is the main thread, the
// main-thread queue is empty, the remote layer is not initialised and its stores are empty,
// the application is playing, no advert facade, the SDK not initialised, no handlers on the
// static events, a fresh analytics core, no privacy providers. Captures the engine console.
class SdkTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs what was posted to the main thread (as the frame loop would).
    size_t Pump() { return engine::MainThreadQueue::Instance().Pump(); }

    engine::LogCapture m_Log;
};

}  // namespace Nuvio::Sdk::Testing
