#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "sdk/foundation/Reflection/TypeName.h"

// Base of the scene managers and screens: exactly one component of type T is expected in
// the loaded scenes, and any code reaches it with SingletonMB<T>::Instance(). Each T has
// its own statics (cached instance, lock, quitting flag).
template <class T>
class SingletonMB : public engine::Behaviour {
public:
    // The scene's component of type T (inactive objects included), or null. Nothing is ever
    // created. The instance is cached until its object is destroyed (a scene reload); a
    // miss searches the loaded scenes and warns when more than one T exists.
    static T* Instance() {
        T* instance = nullptr;
        bool duplicated = false;
        {
            std::lock_guard lock(s_lock);
            if (T* cached = s_instance.Get()) return cached;
            std::vector<T*> found = engine::Object::FindObjectsOfType<T>(true);
            s_instance = found.empty() ? nullptr : found.front();
            instance = s_instance.Get();
            duplicated = found.size() >= 2;
        }
        // Logged outside the lock: a log sink may look a manager up itself.
        if (duplicated) engine::Debug::LogWarning("There is more than one manager of this type in this scene : " + TypeName());
        return instance;
    }

    // Activates or deactivates the object that carries Instance() (nothing when absent).
    static void SetActive(bool _Active) {
        if (T* instance = Instance()) {
            if (engine::GameObject* object = instance->GetGameObject()) object->SetActive(_Active);
        }
    }

    // Set once the application quits; false until then.
    static bool IsQuitting() { return s_isQuitting; }

    // The name the duplicate warning uses ("SaveManager", "CustomPackages.ScreenMarkersManager").
    static std::string TypeName() { return Nuvio::Sdk::Foundation::TypeName::Of(typeid(T)); }

    // The quit hook. Overrides call this base version.
    void OnApplicationQuit() override { s_isQuitting = true; }

    // Runs OnDestroySpecific. A subclass with its own OnDestroy replaces this (and the hook
    // then runs only if it calls the base).
    void OnDestroy() override { OnDestroySpecific(); }

protected:
    SingletonMB() = default;
    virtual void OnDestroySpecific() {}

private:
    static inline std::mutex s_lock;
    static inline engine::Ref<T> s_instance;
    static inline bool s_isQuitting = false;
};
