/*
 * Turns a scene document into live objects, either within one call (LoadScene) or one stage per
 * frame (LoadSceneAsync, whose callback keeps its progress in a shared state object). Both paths
 * check the name, read and parse the text and validate the object list before they reach Switch,
 * so a failure in those steps leaves the current scenes in place. Switch then replaces the scenes,
 * builds the objects and raises onSceneLoaded.
 */
#include "engine/SceneManager.h"

#include <optional>

#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/DocumentBuilder.h"
#include "engine/FieldJson.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {
namespace {

std::string SceneFile(std::string_view name) { return "Scenes/" + std::string(name) + ".json"; }

bool CheckName(std::string_view name) {
    if (Content::IsSafeRelativePath(name)) return true;
    ContentLog::Error("Scene name \"" + std::string(name) + "\" is not allowed (a relative path of names is needed)");
    return false;
}

// The document's object list, or null (logged) when it has none.
const Json* Objects(const Json& doc, const std::string& file) {
    if (!doc.is_object()) {
        ContentLog::Error("Content error in " + file + ": a scene should be an object with \"objects\", got " +
                          DescribeJson(doc));
        return nullptr;
    }
    // Unknown keys are logged but do not stop the load; just a missing or non-array "objects"
    // does.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            ContentLog::Error("Content error in " + file + ": unknown key \"" + it.key() + "\"");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        ContentLog::Error("Content error in " + file + ": a scene needs an \"objects\" list");
        return nullptr;
    }
    return &*objects;
}

// Single mode: the old scenes go (OnDestroy runs), then the new one is built and woken.
Scene* Switch(std::string_view name, const Json& objects, const std::string& file) {
    ObjectRegistry& registry = Runtime::Current().Objects();
    // Taken before CreateScene, so the loop below cannot unload the new scene.
    auto old = registry.LoadedScenes();
    Scene* scene = registry.CreateScene(std::string(name));
    // Active before the old scenes go, so OnDestroy code asking for the active scene gets the new
    // one.
    registry.SetActiveScene(scene);
    for (Scene* s : old) registry.UnloadScene(s);
    {
        // The batch is declared first and so closes last, after the builder is finished and gone;
        // the block ends before onSceneLoaded is raised, so listeners see objects that have woken.
        AwakeBatch batch;
        DocumentBuilder builder(file);
        for (const Json& node : objects) builder.Build(node, nullptr);
        builder.Finish();
    }
    SceneManager::onSceneLoaded().Invoke(scene);
    return scene;
}

}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
    // The result is unused: the call throws when no engine is running, before any file is touched.
    Runtime::Current();
    if (!CheckName(name)) return false;
    std::string file = SceneFile(name);
    std::optional<Json> doc = DocumentBuilder::ReadDocument(file, true);
    if (!doc) return false;
    // Points into doc, which must stay alive until Switch returns.
    const Json* objects = Objects(*doc, file);
    if (!objects) return false;
    Switch(name, *objects, file);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Runtime::Current();
    auto op = std::make_shared<AsyncOperation>();
    if (!CheckName(name)) {
        // A refused name still yields an operation, already ended as failed, so the caller has one
        // to poll in either case.
        op->Complete(true);
        return op;
    }
    struct State {
        std::string name;
        std::string file;
        int32_t stage = 0;
        std::optional<std::string> text;
        std::optional<Json> doc;
    };
    auto state = std::make_shared<State>();
    state->name = std::string(name);
    state->file = SceneFile(name);
    // The captures keep the operation and its state alive between frames. The stage number
    // advances before its case runs, so successive calls read, parse, wait and build; false asks
    // for another call, true ends the drive.
    AsyncOperation::DriveEachFrame([op, state] {
        switch (state->stage++) {
            case 0:  // read
                state->text = Content::ReadText(state->file);
                if (!state->text) {
                    ContentLog::Error("Content file not found: " + state->file + " (content root " + Content::Root() +
                                      ")");
                    op->Complete(true);
                    return true;
                }
                op->SetProgress(0.3f);
                return false;
            case 1:  // parse
                try {
                    // The flags make malformed text throw, which the catch below needs, and let
                    // the parser skip comments in the file.
                    state->doc = Json::parse(*state->text, nullptr, true, true);
                } catch (const Json::exception& e) {
                    ContentLog::Error("Content error in " + state->file + ": malformed JSON: " + e.what());
                    op->Complete(true);
                    return true;
                }
                // The parsed document owns its data, so the raw text can be freed early.
                state->text.reset();
                op->SetProgress(0.6f);
                return false;
            case 2:  // a frame to let the caller show the progress
                op->SetProgress(0.9f);
                return false;
            default: {  // build and activate
                const Json* objects = Objects(*state->doc, state->file);
                if (!objects) {
                    op->Complete(true);
                    return true;
                }
                Switch(state->name, *objects, state->file);
                op->Complete();
                return true;
            }
        }
    });
    return op;
}

Scene* SceneManager::GetActiveScene() {
    // TryCurrent gives null without an engine, so this query and ActiveSceneName return null and
    // "" where a load would throw.
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->ActiveScene() : nullptr;
}

std::string SceneManager::ActiveSceneName() {
    Scene* scene = GetActiveScene();
    return scene ? scene->Name() : std::string();
}

bool SceneManager::SceneExists(std::string_view name) {
    // The name is checked first, so an unacceptable one gives false without a file lookup or a log
    // entry.
    return Content::IsSafeRelativePath(name) && Content::Exists(SceneFile(name));
}

Event<Scene*>& SceneManager::onSceneLoaded() {
    // Never deleted, so the event can still be used while other statics are being destroyed at
    // exit.
    static Event<Scene*>* event = new Event<Scene*>();
    return *event;
}

}  // namespace engine
