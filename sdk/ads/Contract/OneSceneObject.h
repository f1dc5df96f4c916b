#pragma once

#include <stdexcept>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "sdk/foundation/Reflection/TypeName.h"

namespace Nuvio::Sdk::MediationMax {

template <class T = void>
class OneSceneObject;

// What every one-per-type persistent object shares: the application-quit flag, set by
// whichever of them hears the quit first and never cleared.
template <>
class OneSceneObject<void> : public engine::Behaviour {
public:
    static inline bool IsAppQuitting = false;
    void OnApplicationQuit() override { IsAppQuitting = true; }
};

// Thrown from the creation of a second one-per-type object, whose scene object is then
// already destroyed.
class SingletonAlreadyExistsException : public std::runtime_error {
public:
    explicit SingletonAlreadyExistsException(const OneSceneObject<>& obj);

    // "<scene of the topmost ancestor>/<topmost ancestor>/.../<object>".
    static std::string PathOf(const engine::GameObject& object);
};

// A component of which one instance lives, created on first use on an object of its own
// that survives scene loads, until the application quits. T derives from OneSceneObject<T>.
template <class T>
class OneSceneObject : public OneSceneObject<void> {
public:
    // Null once the application is quitting; otherwise the instance, created when none lives.
    static T* Instance() {
        if (IsAppQuitting) return nullptr;
        if (!s_instance) {
            auto* object = engine::GameObject::Create(Foundation::TypeName::ShortName(Foundation::TypeName::Of(typeid(T))));
            object->template AddComponent<T>();
        }
        return s_instance.Get();
    }

    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        if ((s_instance && s_instance.Get() != self) || (!s_instance && self == nullptr)) {
            SingletonAlreadyExistsException error(*this);
            engine::Object::Destroy(GetGameObject());
            throw error;
        }
        if (IsOnlyOneAmongAncestors()) GetGameObject()->GetTransform()->SetParent(nullptr);
        engine::Object::DontDestroyOnLoad(GetGameObject());
        s_instance = self;
    }

    void OnDestroy() override {
        if (s_instance.Get() == dynamic_cast<T*>(this)) s_instance = nullptr;
    }

private:
    bool IsOnlyOneAmongAncestors() const {
        for (auto* t = GetGameObject()->GetTransform()->Parent(); t != nullptr; t = t->Parent())
            if (t->GetGameObject()->template GetComponent<OneSceneObject<>>() != nullptr) return false;
        return true;
    }

    static inline engine::Ref<T> s_instance;
};

}  // namespace Nuvio::Sdk::MediationMax
