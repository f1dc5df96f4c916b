#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Ref.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;

// Owns every GameObject and runs the component lifecycle: creation, activation, enabling,
// Start, the per-frame callback lists, destruction (marked at once, freed at the end of
// the frame) and the scenes. Owned by the Runtime; main thread only.
class ObjectRegistry {
public:
    explicit ObjectRegistry(std::string firstSceneName);
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // Objects and components
    GameObject* CreateGameObject(std::string name, Transform* parent);
    bool AttachComponent(GameObject* gameObject, std::unique_ptr<Component> component);
    void SetActive(GameObject* gameObject, bool active);
    void OnParentChanged(GameObject* gameObject, bool wasActiveInHierarchy);
    void SetEnabled(Behaviour* behaviour, bool enabled);

    // Destruction
    void DestroyGameObject(GameObject* gameObject);
    void DestroyComponent(Component* component);
    void DestroyLater(Object* object, float delaySeconds);
    // Destroys the objects whose delayed destruction is due on the game clock.
    void ProcessDelayedDestroys(double now);
    // Frees what was destroyed; returns how many objects were freed.
    size_t FreeDestroyed();
    // Destroys and frees everything, persistent objects included (shutdown).
    void DestroyEverything();

    // Scenes
    Scene* ActiveScene() const { return m_activeScene; }
    Scene* PersistentScene() const { return m_scenes.front().get(); }
    Scene* CreateScene(std::string name);
    void SetActiveScene(Scene* scene);
    // Destroys the scene's objects and marks it unloaded.
    void UnloadScene(Scene* scene);
    // Destroys every object that is not in the persistent set (single-mode loads).
    void DestroyNonPersistentObjects();
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(std::string_view name) const;
    void MakePersistent(GameObject* gameObject);

    // Awake batches: components added while one is open wake when the outermost closes,
    // all together, by execution order then creation order.
    void BeginAwakeBatch() { ++m_batchDepth; }
    void EndAwakeBatch();
    bool InAwakeBatch() const { return m_batchDepth > 0; }

    // Frame stages
    void FlushStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void DeliverApplicationPause(bool paused);
    void DeliverApplicationFocus(bool focused);
    void DeliverApplicationQuit();
    void MarkCallbackListsDirty();

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    size_t LiveObjectCount() const;
    size_t BehaviourCount() const;

private:
    void ActivateObjects(const std::vector<GameObject*>& objects);
    void DeactivateObjects(const std::vector<GameObject*>& objects);
    void WakeAndEnable(Behaviour* behaviour);
    void Disable(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    // Behaviours of the objects, by execution order then creation order.
    static std::vector<Behaviour*> BehavioursOf(const std::vector<GameObject*>& objects, bool includeDestroyed);
    static void CollectActivationChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& out);
    std::vector<Behaviour*> AwakeActiveBehaviours() const;
    void DestroyRoots(Scene* scene);

    std::vector<std::unique_ptr<GameObject>> m_objects;  // creation order
    std::vector<std::unique_ptr<Scene>> m_scenes;        // [0] is the persistent set
    Scene* m_activeScene = nullptr;
    int32_t m_nextSceneHandle = 0;

    CallbackList m_fixedUpdate;
    CallbackList m_update;
    CallbackList m_lateUpdate;
    std::vector<Behaviour*> m_startQueue;
    std::vector<Behaviour*> m_awakeQueue;
    int32_t m_batchDepth = 0;
    uint64_t m_nextSequence = 0;

    struct Delayed {
        Ref<Object> object;
        double due;
    };
    std::vector<Delayed> m_delayed;
    std::vector<Component*> m_removedComponents;
    bool m_anyDestroyed = false;
};

// Opens an awake batch for its lifetime (content loading: build objects, fill fields, then
// wake them all).
class AwakeBatch {
public:
    AwakeBatch();
    ~AwakeBatch();
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

private:
    ObjectRegistry* m_registry;
};

}  // namespace engine
