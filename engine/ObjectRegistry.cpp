/*
 * Owns the game objects and scenes and takes behaviours through Awake, OnEnable, Start, the update
 * stages, OnDisable and OnDestroy. Attaching, activating and enabling all lead to WakeAndEnable,
 * and the opposite changes to Disable; flags on the behaviour keep the two paired. Destruction has
 * two phases: objects are marked and their callbacks run at once, while FreeDestroyed later
 * unlinks them and releases the memory, so raw pointers stay usable in between. Batches of
 * lifecycle callbacks are sorted by m_order, then by m_sequence.
 */
#include "engine/ObjectRegistry.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

template <class F>
void SafeCall(Behaviour* b, const char* what, F&& f) {
    // Whatever the callback throws ends here as a log line, so one failing behaviour cannot cut
    // short the batch it belongs to. The behaviour's name is read after the call, which works even
    // if the callback destroyed it, because destroying only marks.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + " of '" + b->Name() + "': " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + what + " of '" + b->Name() + "'");
    }
}

// Depth first, parent before children.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int32_t i = 0; i < go->ChildObjectCount(); ++i) {
        GameObject* child = go->ChildObjectAt(i);
        // A destroyed child stays linked to its parent until FreeDestroyed runs. Skipping it keeps
        // its subtree from going through the destruction callbacks again.
        if (!child->IsDestroyed()) CollectSubtree(child, out);
    }
}

}  // namespace

ObjectRegistry::ObjectRegistry(std::string firstSceneName)
    : m_fixedUpdate(Behaviour::c_FixedUpdateBit),
      m_update(Behaviour::c_UpdateBit),
      m_lateUpdate(Behaviour::c_LateUpdateBit) {
    // The persistent scene must come first: DestroyEverything counts on finding it at index 0.
    m_scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", m_nextSceneHandle++, true));
    m_activeScene = CreateScene(std::move(firstSceneName));
}

ObjectRegistry::~ObjectRegistry() { DestroyEverything(); }

// ---- creation ----

GameObject* ObjectRegistry::CreateGameObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The Transform is wired in by hand as the first component, because the parent links and the
    // scene's root list set up below both refer to it.
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = go;
    go->m_transform = transform.get();
    go->m_components.push_back(std::move(transform));
    if (parent && parent->IsDestroyed()) {
        Debug::LogWarning("'" + go->Name() + "' was created under destroyed '" + parent->Name() +
                          "'; it is a root object instead");
        parent = nullptr;
    }
    // A child takes its scene and active state from its parent and is listed only among the
    // parent's children. Just the parentless objects enter a scene's root list, and FreeDestroyed
    // follows the same split when unlinking.
    if (parent) {
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform);
        go->m_scene = parent->GetGameObject()->GetScene();
        go->m_activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
    } else {
        go->m_scene = m_activeScene;
        m_activeScene->AddRoot(go->m_transform);
    }
    m_objects.push_back(std::move(owned));
    GameObject::NoteHierarchyChange();
    return go;
}

bool ObjectRegistry::AttachComponent(GameObject* go, std::unique_ptr<Component> component) {
    if (!component) return false;
    if (!go || go->IsDestroyed()) {
        Debug::LogError("Cannot add a component to a destroyed object");
        return false;
    }
    Component* raw = component.get();
    raw->m_gameObject = go;
    go->m_components.push_back(std::move(component));
    go->ComponentsChanged();
    raw->OnAttached();
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return true;
    // The sequence number breaks ties, so behaviours of equal order run in the order they were
    // attached. The execution order is read once here, and the sorts in this registry compare the
    // stored value.
    b->m_sequence = ++m_nextSequence;
    b->m_order = b->ExecutionOrder();
    m_fixedUpdate.Add(b);
    m_update.Add(b);
    m_lateUpdate.Add(b);
    // Inside a batch the first wake-up is left to the outermost EndAwakeBatch, and m_awakePending
    // makes WakeAndEnable ignore the behaviour until then. On an inactive object outside a batch
    // nothing runs yet; ActivateObjects wakes it later.
    if (m_batchDepth > 0) {
        b->m_awakePending = true;
        m_awakeQueue.push_back(b);
    } else if (go->ActiveInHierarchy()) {
        WakeAndEnable(b);
    }
    return true;
}

void ObjectRegistry::EndAwakeBatch() {
    if (m_batchDepth == 0) return;
    // Batches nest: going from depth 2 to 1 returns here, and only the step from 1 to 0 runs the
    // queue.
    if (--m_batchDepth > 0) return;
    // Taken out before any callback runs, since an Awake may open a batch of its own and queue
    // into the member again.
    auto queue = std::move(m_awakeQueue);
    m_awakeQueue.clear();
    std::stable_sort(queue.begin(), queue.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    });
    // The flags are cleared for the whole batch before the first Awake, so a callback that
    // activates another object of the batch can wake it at once. When the loop reaches that one
    // later, its own flags prevent a second Awake or OnEnable.
    for (Behaviour* b : queue) b->m_awakePending = false;
    for (Behaviour* b : queue) {
        // A behaviour skipped because its object is inactive has not had Awake; activating the
        // object later delivers it.
        if (b->IsDestroyed() || !b->GetGameObject()->ActiveInHierarchy()) continue;
        WakeAndEnable(b);
    }
}

// ---- lifecycle ----

void ObjectRegistry::WakeAndEnable(Behaviour* b) {
    // Awake is delivered once, even to a disabled behaviour, as long as its object is active.
    // OnEnable also needs m_enabled and comes again after each Disable.
    if (b->IsDestroyed() || b->m_awakePending) return;
    if (!b->m_awakeCalled) {
        b->m_awakeCalled = true;
        SafeCall(b, "Awake", [b] { b->Awake(); });
        // Awake may have destroyed the behaviour or deactivated its object, and then OnEnable must
        // not follow.
        if (b->IsDestroyed() || !b->GetGameObject()->ActiveInHierarchy()) return;
    }
    if (b->m_enabled && !b->m_onEnableCalled) {
        // Set before the callback, so that an OnEnable which disables its own behaviour gets the
        // matching OnDisable from Disable.
        b->m_onEnableCalled = true;
        b->RefreshCallable();
        QueueStart(b);
        SafeCall(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

void ObjectRegistry::Disable(Behaviour* b) {
    // OnDisable goes only to a behaviour that was enabled. Clearing the flag before the callback
    // keeps a nested disable from delivering it twice.
    if (!b->m_onEnableCalled) return;
    b->m_onEnableCalled = false;
    b->RefreshCallable();
    SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
}

void ObjectRegistry::QueueStart(Behaviour* b) {
    // A behaviour switched off and on again before its Start would otherwise be queued twice, and
    // one that has started would be started again.
    if (b->m_startQueued || b->m_startCalled) return;
    b->m_startQueued = true;
    m_startQueue.push_back(b);
}

void ObjectRegistry::FlushStarts() {
    // A Start may create or enable other behaviours. They land in the emptied member queue and are
    // started by a further round of this same flush.
    while (!m_startQueue.empty()) {
        auto batch = std::move(m_startQueue);
        m_startQueue.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Behaviour* a, const Behaviour* b) {
            return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
        });
        for (Behaviour* b : batch) {
            // Cleared even if Start is skipped below; otherwise QueueStart would refuse the
            // behaviour when it is enabled again.
            b->m_startQueued = false;
            // Disabled since: Start waits until it is enabled again.
            if (b->IsDestroyed() || !b->m_onEnableCalled || b->m_startCalled) continue;
            b->m_startCalled = true;
            SafeCall(b, "Start", [b] { b->Start(); });
            b->RefreshCallable();
        }
    }
}

std::vector<Behaviour*> ObjectRegistry::BehavioursOf(const std::vector<GameObject*>& objects,
                                                     bool includeDestroyed) {
    std::vector<Behaviour*> out;
    for (GameObject* go : objects) {
        for (auto& c : go->m_components) {
            // A destroyed component stays in its object's list until FreeDestroyed.
            // DestroyGameObject asks for these too, because it marks the whole subtree before
            // collecting.
            if (c->IsDestroyed() && !includeDestroyed) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    });
    return out;
}

// Brings m_activeInHierarchy up to date down the tree and records the objects that changed,
// parents first, before any callback runs. If a parent is switched off and one child was already
// off by its own flag, that child and everything below it are left out.
void ObjectRegistry::CollectActivationChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& out) {
    bool now = go->m_activeSelf && parentActive;
    if (now == go->m_activeInHierarchy) return;  // nothing below changes either
    go->m_activeInHierarchy = now;
    out.push_back(go);
    for (int32_t i = 0; i < go->ChildObjectCount(); ++i) CollectActivationChanges(go->ChildObjectAt(i), now, out);
}

void ObjectRegistry::SetActive(GameObject* go, bool active) {
    if (go->IsDestroyed() || go->m_activeSelf == active) return;
    // The object's own flag changes even under an inactive parent. Nothing is collected in that
    // case and no callback runs; the flag counts once the parent becomes active.
    go->m_activeSelf = active;
    GameObject* parent = go->ParentObject();
    bool parentActive = parent ? parent->ActiveInHierarchy() : true;
    std::vector<GameObject*> changed;
    CollectActivationChanges(go, parentActive, changed);
    if (changed.empty()) return;
    // One test covers the whole list, since every object collected below go changed in the same
    // direction as go did.
    if (go->m_activeInHierarchy) {
        ActivateObjects(changed);
    } else {
        DeactivateObjects(changed);
    }
}

void ObjectRegistry::OnParentChanged(GameObject* go, bool wasActive) {
    // The new parent must already be linked, while m_activeInHierarchy must still hold the state
    // from before the move, because CollectActivationChanges detects changes by comparing with it.
    GameObject* parent = go->ParentObject();
    bool parentActive = parent ? parent->ActiveInHierarchy() : true;
    bool nowActive = go->m_activeSelf && parentActive;
    if (nowActive == wasActive) return;
    std::vector<GameObject*> changed;
    CollectActivationChanges(go, parentActive, changed);
    if (changed.empty()) return;
    if (nowActive) {
        ActivateObjects(changed);
    } else {
        DeactivateObjects(changed);
    }
}

void ObjectRegistry::ActivateObjects(const std::vector<GameObject*>& objects) {
    for (Behaviour* b : BehavioursOf(objects, false)) {
        // The list is a snapshot, so each entry is checked again: an earlier Awake or OnEnable may
        // have destroyed or deactivated this one.
        if (b->IsDestroyed() || !b->GetGameObject()->ActiveInHierarchy()) continue;
        WakeAndEnable(b);
    }
}

void ObjectRegistry::DeactivateObjects(const std::vector<GameObject*>& objects) {
    auto behaviours = BehavioursOf(objects, false);
    // Routines stop across the whole set before the first OnDisable runs. SetEnabled makes no such
    // call when it disables a single behaviour.
    for (Behaviour* b : behaviours) b->StopAllRoutines();
    for (Behaviour* b : behaviours) {
        // An earlier OnDisable may have activated the object again, and then this behaviour stays
        // enabled.
        if (b->IsDestroyed() || b->GetGameObject()->ActiveInHierarchy()) continue;
        Disable(b);
    }
}

void ObjectRegistry::SetEnabled(Behaviour* b, bool enabled) {
    if (b->IsDestroyed() || b->m_enabled == enabled) return;
    b->m_enabled = enabled;
    GameObject::NoteHierarchyChange();
    if (enabled) {
        // Without a prior Awake there is nothing to do here: the behaviour is waiting for its
        // batch or for its object to become active, and that wake-up will read the new m_enabled.
        if (b->m_awakeCalled && b->GetGameObject() && b->GetGameObject()->ActiveInHierarchy()) WakeAndEnable(b);
    } else {
        Disable(b);
    }
}

// ---- destruction ----

void ObjectRegistry::DestroyGameObject(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Marked first, so every Ref reads null even inside the callbacks below.
    for (GameObject* o : subtree) {
        o->MarkDestroyed();
        for (auto& c : o->m_components) c->MarkDestroyed();
    }
    GameObject::NoteHierarchyChange();
    auto behaviours = BehavioursOf(subtree, true);
    for (Behaviour* b : behaviours) b->RefreshCallable();
    for (Behaviour* b : behaviours) b->StopAllRoutines();
    // Each step finishes for the whole subtree before the next begins, so all OnDisable calls come
    // before the first OnDestroy. A behaviour that never had Awake gets no OnDestroy.
    for (Behaviour* b : behaviours) Disable(b);
    for (Behaviour* b : behaviours)
        if (b->m_awakeCalled) SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
    m_anyDestroyed = true;
    MarkCallbackListsDirty();
}

void ObjectRegistry::DestroyComponent(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->MarkDestroyed();
    component->m_removed = true;
    if (GameObject* go = component->m_gameObject) go->ComponentsChanged();
    // The component stays in its object's list for now; FreeDestroyed uses this queue to find and
    // release it.
    m_removedComponents.push_back(component);
    m_anyDestroyed = true;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        b->RefreshCallable();
        b->StopAllRoutines();
        Disable(b);
        if (b->m_awakeCalled) SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
        MarkCallbackListsDirty();
    }
}

void ObjectRegistry::DestroyLater(Object* object, float delaySeconds) {
    double delay = delaySeconds;
    // The due time is pulled in by a ten-millionth of the delay to absorb rounding. A float 0.1 is
    // about 0.1000000015 as a double, and the subtraction brings it just under 0.1, so the destroy
    // does not slip to the next frame.
    m_delayed.push_back({Ref<Object>(object), Time::TimeAsDouble() + delay - delay * 1e-7});
}

void ObjectRegistry::ProcessDelayedDestroys(double now) {
    if (m_delayed.empty()) return;
    std::vector<Ref<Object>> due;
    // Due entries are only gathered here and destroyed afterwards, since a callback may call
    // DestroyLater and change m_delayed while it is being filtered. Entries whose object is
    // already gone are dropped.
    std::erase_if(m_delayed, [&](const Delayed& d) {
        if (!d.object) return true;
        if (now + 1e-9 < d.due) return false;
        due.push_back(d.object);
        return true;
    });
    // Destroying one entry may take a later one with it, for instance its child; that reference
    // then reads null, which Destroy ignores.
    for (auto& ref : due) Object::Destroy(ref.Get());
}

size_t ObjectRegistry::FreeDestroyed() {
    // Raw pointers to destroyed objects end their life in this method, so no callback may still be
    // using one when it is called. The result counts game objects, not components removed on their
    // own.
    if (!m_anyDestroyed) return 0;
    m_anyDestroyed = false;
    // Nothing may point at what is freed below.
    m_fixedUpdate.RemoveDestroyed();
    m_update.RemoveDestroyed();
    m_lateUpdate.RemoveDestroyed();
    std::erase_if(m_startQueue, [](Behaviour* b) { return b->IsDestroyed(); });
    std::erase_if(m_awakeQueue, [](Behaviour* b) { return b->IsDestroyed(); });

    // Components destroyed on their own, on objects that live on.
    auto removed = std::move(m_removedComponents);
    m_removedComponents.clear();
    for (Component* c : removed) {
        // The owner can still be read here because game objects are freed only at the end of this
        // method.
        GameObject* go = c->m_gameObject;
        if (go->IsDestroyed()) continue;  // freed with its object below
        std::erase_if(go->m_components, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
        go->ComponentsChanged();
    }

    // Unlink destroyed objects from the live hierarchy, then free them.
    for (auto& owned : m_objects) {
        GameObject* go = owned.get();
        if (!go->IsDestroyed()) continue;
        Transform* t = go->m_transform;
        Transform* parent = t->m_parent;
        if (parent) {
            // A destroyed parent is freed in the same sweep, so its child list needs no repair.
            // All unlinking is done before the first object is freed, as it reads the parents.
            if (!parent->IsDestroyed()) {
                auto& siblings = parent->m_children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
            }
        } else if (go->m_scene) {
            go->m_scene->RemoveRoot(t);
        }
    }
    GameObject::NoteHierarchyChange();
    size_t before = m_objects.size();
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& go) { return go->IsDestroyed(); });
    return before - m_objects.size();
}

void ObjectRegistry::DestroyRoots(Scene* scene) {
    for (GameObject* root : scene->GetRootGameObjects()) DestroyGameObject(root);
}

void ObjectRegistry::DestroyEverything() {
    // Destroying may create objects (OnDestroy spawning); a few passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        // Scene objects first, then the persistent set (managers outlive their users).
        for (size_t i = 1; i <= m_scenes.size(); ++i) {
            // With three scenes, i runs 1, 2, 3 and the remainder gives 1, 2, 0, which puts the
            // persistent scene last.
            Scene* scene = m_scenes[i % m_scenes.size()].get();
            if (scene->RootCount() == 0) continue;
            any = true;
            DestroyRoots(scene);
        }
        m_delayed.clear();
        // Destroyed roots leave their scenes only here, so the next pass counts just those created
        // meanwhile and the loop can end when it finds none.
        FreeDestroyed();
        if (!any) break;
    }
}

// ---- scenes ----

Scene* ObjectRegistry::CreateScene(std::string name) {
    // Each scene has its own allocation, so Scene pointers held elsewhere survive the growth of
    // this vector.
    m_scenes.push_back(std::make_unique<Scene>(std::move(name), m_nextSceneHandle++, false));
    return m_scenes.back().get();
}

void ObjectRegistry::SetActiveScene(Scene* scene) {
    if (!scene || scene->IsPersistent() || !scene->IsLoaded()) {
        Debug::LogError("Only a loaded scene can be the active scene");
        return;
    }
    m_activeScene = scene;
}

void ObjectRegistry::UnloadScene(Scene* scene) {
    if (!scene || scene->IsPersistent()) {
        Debug::LogError("The persistent scene cannot be unloaded");
        return;
    }
    if (!scene->IsLoaded()) return;
    // The objects go first, so their OnDestroy callbacks still see the scene as loaded.
    DestroyRoots(scene);
    // The scene stays in m_scenes and is only flagged, which keeps pointers to it valid.
    scene->SetLoaded(false);
    if (m_activeScene == scene) {
        m_activeScene = nullptr;
        // CreateGameObject puts parentless objects into the active scene, so there has to be one:
        // the earliest loaded scene takes over, or a new one is created.
        for (auto& s : m_scenes) {
            if (!s->IsPersistent() && s->IsLoaded()) {
                m_activeScene = s.get();
                break;
            }
        }
        if (!m_activeScene) m_activeScene = CreateScene("Untitled");
    }
}

void ObjectRegistry::DestroyNonPersistentObjects() {
    for (auto& scene : m_scenes)
        if (!scene->IsPersistent() && scene->IsLoaded()) DestroyRoots(scene.get());
}

std::vector<Scene*> ObjectRegistry::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : m_scenes)
        if (!s->IsPersistent() && s->IsLoaded()) out.push_back(s.get());
    return out;
}

Scene* ObjectRegistry::FindScene(std::string_view name) const {
    // If several loaded scenes share the name, the one created first is returned.
    for (auto& s : m_scenes)
        if (!s->IsPersistent() && s->IsLoaded() && s->Name() == name) return s.get();
    return nullptr;
}

void ObjectRegistry::MakePersistent(GameObject* go) {
    if (go->IsDestroyed() || go->IsPersistent()) return;
    if (go->ParentObject()) {
        Debug::LogWarning("Only root objects can be kept across scene loads; '" + go->Name() + "' has a parent");
        return;
    }
    // The object must leave its old root list, or DestroyRoots on that scene would still reach it.
    // Its children are not in any root list and only need their scene changed.
    if (go->m_scene) go->m_scene->RemoveRoot(go->m_transform);
    Scene* persistent = PersistentScene();
    persistent->AddRoot(go->m_transform);
    go->SetSceneRecursive(persistent);
}

// ---- frame stages ----

void ObjectRegistry::RunFixedUpdate() {
    m_fixedUpdate.Run("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
}

void ObjectRegistry::RunUpdate() {
    m_update.Run("Update", [](Behaviour* b) { b->Update(); });
}

void ObjectRegistry::RunLateUpdate() {
    m_lateUpdate.Run("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
}

void ObjectRegistry::MarkCallbackListsDirty() {
    m_fixedUpdate.MarkDirty();
    m_update.MarkDirty();
    m_lateUpdate.MarkDirty();
}

std::vector<Behaviour*> ObjectRegistry::AwakeActiveBehaviours() const {
    std::vector<GameObject*> active;
    for (auto& go : m_objects)
        if (!go->IsDestroyed() && go->ActiveInHierarchy()) active.push_back(go.get());
    auto behaviours = BehavioursOf(active, false);
    // Only Awake is tested, so disabled behaviours on active objects are included. The result is a
    // snapshot that callbacks cannot disturb by creating objects.
    std::erase_if(behaviours, [](Behaviour* b) { return !b->m_awakeCalled; });
    return behaviours;
}

void ObjectRegistry::DeliverApplicationPause(bool paused) {
    // The destroyed check is repeated for each entry because an earlier handler may have destroyed
    // a later one.
    for (Behaviour* b : AwakeActiveBehaviours())
        if (!b->IsDestroyed()) SafeCall(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void ObjectRegistry::DeliverApplicationFocus(bool focused) {
    for (Behaviour* b : AwakeActiveBehaviours())
        if (!b->IsDestroyed()) SafeCall(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

void ObjectRegistry::DeliverApplicationQuit() {
    for (Behaviour* b : AwakeActiveBehaviours())
        if (!b->IsDestroyed()) SafeCall(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

size_t ObjectRegistry::LiveObjectCount() const {
    // Destroyed objects remain in m_objects until FreeDestroyed, so the size of the list would
    // count too many.
    return static_cast<size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& go) { return !go->IsDestroyed(); }));
}

size_t ObjectRegistry::BehaviourCount() const {
    size_t n = 0;
    for (auto& go : m_objects) {
        if (go->IsDestroyed()) continue;
        for (auto& c : go->m_components)
            if (!c->IsDestroyed() && dynamic_cast<Behaviour*>(c.get())) ++n;
    }
    return n;
}

// ---- AwakeBatch ----

AwakeBatch::AwakeBatch() : m_registry(&Runtime::Current().Objects()) { m_registry->BeginAwakeBatch(); }
// When the outermost guard ends, the queued Awake and OnEnable callbacks run here, so everything
// built in its scope is attached before the first of them wakes.
AwakeBatch::~AwakeBatch() { m_registry->EndAwakeBatch(); }

}  // namespace engine
