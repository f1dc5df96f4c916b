#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"

namespace engine {

class Scene;

// Loads scenes from content/Scenes/<name>.json:
//   { "objects": [ <object node>, ... ] }   (object nodes: see DocumentBuilder)
// Loads are single mode: every object outside the DontDestroyOnLoad set is destroyed
// (their OnDestroy runs), then the new scene is built and made active; Awake runs for all
// of its objects before any Start. Static state is untouched. Loading needs a running
// engine (std::logic_error otherwise).
class SceneManager {
public:
    // False (with the error logged, nothing destroyed) when the scene cannot be read.
    static bool LoadScene(std::string_view name);
    // Reads, parses and builds over the next frames (at the end of each frame); progress
    // moves from 0 to 1 and IsDone turns true when the scene is active. A scene that
    // cannot be read ends the operation as failed, with nothing destroyed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static std::string ActiveSceneName();
    static bool SceneExists(std::string_view name);
    // Raised after a scene was built (and its objects woke).
    static Event<Scene*>& onSceneLoaded();
};

}  // namespace engine
