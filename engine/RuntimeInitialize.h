#pragma once

#include <functional>
#include <string>

namespace engine {

enum class RuntimeInitializeLoadType {
    BeforeSceneLoad,  // the earliest start-up work, before the first scene exists
    AfterSceneLoad,   // once the first scene has loaded
};

// Start-up callbacks registered by subsystems and run by the boot sequence (the
// application, or the scene loader for the first scene), in registration order.
class RuntimeInitialize {
public:
    static void Register(RuntimeInitializeLoadType when, std::string name, std::function<void()> callback);
    // Runs the callbacks of one kind; one that throws is logged and the rest still run.
    static void Run(RuntimeInitializeLoadType when);
    static void Clear();
};

}  // namespace engine
