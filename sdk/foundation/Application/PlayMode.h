#pragma once

namespace Nuvio::Sdk::Foundation {

// Whether the application is playing (as opposed to being edited). Headless runs and the
// game are always playing; tools that read tunables outside play set it to false.
class PlayMode {
public:
    static bool IsPlaying();
    static void SetIsPlaying(bool playing);
};

}  // namespace Nuvio::Sdk::Foundation
