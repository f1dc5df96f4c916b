#include "support/sdk/SdkTestFixture.h"

#include "sdk/foundation/Application/PlayMode.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::Testing {

void SdkTestFixture::SetUp() {
    Foundation::ThreadInfo::Init();
    engine::MainThreadQueue::Instance().Clear();
    Foundation::PlayMode::SetIsPlaying(true);
    RavuvEvora::Tarsk::Config::Reset();
    m_Log.Clear();
}

void SdkTestFixture::TearDown() {
    engine::MainThreadQueue::Instance().Clear();
    RavuvEvora::Tarsk::Config::Reset();
    Foundation::PlayMode::SetIsPlaying(true);
}

}  // namespace Nuvio::Sdk::Testing
