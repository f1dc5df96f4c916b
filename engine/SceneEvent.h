#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/MethodRegistry.h"
#include "engine/Ref.h"

namespace engine {

// What a scene-bound call passes to its method: the event's own argument, nothing, or a
// value stored with the call.
enum class PersistentListenerMode { EventDefined, Void, Object, Int, Float, String, Bool };
OUTPOST_ENUM_NAMES(PersistentListenerMode, EventDefined, Void, Object, Int, Float, String, Bool)

// A call wired in content: a method of a target object, found by name through
// MethodRegistry when the event is raised. The target is an object or a component; with
// m_TargetType set (a registered component type name) a game object target stands for its
// first component of that type.
struct PersistentCall {
    Ref<Object> m_Target;
    std::string m_TargetType;
    std::string m_MethodName;
    PersistentListenerMode m_Mode = PersistentListenerMode::EventDefined;
    Ref<Object> m_ObjectArgument;
    int32_t m_IntArgument = 0;
    float m_FloatArgument = 0.0f;
    std::string m_StringArgument;
    bool m_BoolArgument = false;
    // Off: kept but not called.
    bool m_Enabled = true;

    void Fields(FieldVisitor& v) {
        v.Field("m_Target", m_Target);
        v.Field("m_TargetType", m_TargetType);
        v.Field("m_MethodName", m_MethodName);
        v.Field("m_Mode", m_Mode);
        v.Field("m_ObjectArgument", m_ObjectArgument);
        v.Field("m_IntArgument", m_IntArgument);
        v.Field("m_FloatArgument", m_FloatArgument);
        v.Field("m_StringArgument", m_StringArgument);
        v.Field("m_BoolArgument", m_BoolArgument);
        v.Field("m_Enabled", m_Enabled);
    }

    // The object the method is called on, or null (none, destroyed, or no component of
    // the type named).
    Object* ResolveTarget() const {
        Object* target = m_Target.Get();
        if (!target || m_TargetType.empty()) return target;
        auto* go = dynamic_cast<GameObject*>(target);
        if (!go) return target;
        for (int32_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (!c->IsDestroyed() && ComponentRegistry::NameOf(*c) == m_TargetType) return c;
        }
        return nullptr;
    }

    // The argument handed to the method, given the event's own.
    CallArgument Argument(const CallArgument& eventArgument) const {
        switch (m_Mode) {
            case PersistentListenerMode::EventDefined: return eventArgument;
            case PersistentListenerMode::Void: return std::monostate{};
            case PersistentListenerMode::Object: return m_ObjectArgument.Get();
            case PersistentListenerMode::Int: return m_IntArgument;
            case PersistentListenerMode::Float: return m_FloatArgument;
            case PersistentListenerMode::String: return m_StringArgument;
            case PersistentListenerMode::Bool: return m_BoolArgument;
        }
        return std::monostate{};
    }
};

// An event a component exposes to content and to code (a button's click, a slider's new
// value). Raising it calls the scene-bound calls first, in their order, then the code
// listeners, in the order they were added, over a snapshot: a listener added during the
// call waits for the next raise, one removed before its turn is skipped. A listener that
// throws is logged and the others still run. Takes no argument or one bool, int32_t,
// float or text.
template <class... Args>
class SceneEvent {
    static_assert(sizeof...(Args) <= 1, "a scene event carries at most one argument");

public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : m_PersistentCalls(other.m_PersistentCalls), m_nextId(other.m_nextId) {
        for (const auto& slot : other.m_listeners)
            if (slot->alive) m_listeners.push_back(std::make_shared<Slot>(Slot{slot->id, slot->listener, true}));
    }
    SceneEvent& operator=(const SceneEvent& other) {
        if (this != &other) {
            SceneEvent copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SceneEvent(SceneEvent&&) noexcept = default;
    SceneEvent& operator=(SceneEvent&& other) noexcept {
        if (this != &other) {
            for (auto& slot : m_listeners) slot->alive = false;
            m_PersistentCalls = std::move(other.m_PersistentCalls);
            m_listeners = std::move(other.m_listeners);
            m_nextId = other.m_nextId;
        }
        return *this;
    }
    ~SceneEvent() {
        for (auto& slot : m_listeners) slot->alive = false;
    }

    // Code listeners stay until removed (by id, or all at once).
    ListenerId AddListener(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{++m_nextId, std::move(listener), true});
        m_listeners.push_back(slot);
        return slot->id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->alive = false;
            m_listeners.erase(it);
            return true;
        }
        return false;
    }
    // Removes the code listeners; the scene-bound calls stay.
    void RemoveAllListeners() {
        for (auto& slot : m_listeners) slot->alive = false;
        m_listeners.clear();
    }
    int32_t ListenerCount() const { return static_cast<int32_t>(m_listeners.size()); }

    int32_t GetPersistentEventCount() const { return static_cast<int32_t>(m_PersistentCalls.size()); }
    Object* GetPersistentTarget(int32_t index) const {
        return InRange(index) ? m_PersistentCalls[static_cast<size_t>(index)].m_Target.Get() : nullptr;
    }
    std::string GetPersistentMethodName(int32_t index) const {
        return InRange(index) ? m_PersistentCalls[static_cast<size_t>(index)].m_MethodName : std::string();
    }
    void SetPersistentListenerState(int32_t index, bool enabled) {
        if (InRange(index)) m_PersistentCalls[static_cast<size_t>(index)].m_Enabled = enabled;
    }
    void AddPersistentListener(PersistentCall call) { m_PersistentCalls.push_back(std::move(call)); }

    // Content lists the scene-bound calls.
    void Fields(FieldVisitor& v) { v.Field("m_PersistentCalls", m_PersistentCalls); }

    void Invoke(Args... args) const {
        CallArgument eventArgument = ToArgument(args...);
        std::vector<PersistentCall> calls = m_PersistentCalls;
        std::vector<std::shared_ptr<Slot>> listeners = m_listeners;
        for (const PersistentCall& call : calls) {
            if (!call.m_Enabled || call.m_MethodName.empty()) continue;
            Object* target = call.ResolveTarget();
            if (!target) continue;  // never set, destroyed since, or no such component
            Guard([&] {
                if (!MethodRegistry::Invoke(target, call.m_MethodName, call.Argument(eventArgument)))
                    Debug::LogError("Scene-bound call '" + call.m_MethodName + "' on '" + target->Name() +
                                    "' found no such method for its argument");
            });
        }
        for (const auto& slot : listeners) {
            if (!slot->alive) continue;
            Guard([&] { slot->listener(args...); });
        }
    }

    // Wired in content; public for the loader and for tests.
    std::vector<PersistentCall> m_PersistentCalls;

private:
    struct Slot {
        ListenerId id;
        Listener listener;
        bool alive;
    };

    bool InRange(int32_t index) const { return index >= 0 && index < GetPersistentEventCount(); }

    static CallArgument ToArgument() { return std::monostate{}; }
    template <class A>
    static CallArgument ToArgument(const A& a) {
        using T = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>) {
            return a;
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
            return static_cast<Object*>(a);
        } else {
            static_assert(sizeof(T) == 0, "unsupported scene event argument");
        }
    }

    template <class F>
    static void Guard(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in an event listener: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in an event listener");
        }
    }

    std::vector<std::shared_ptr<Slot>> m_listeners;
    ListenerId m_nextId = 0;
};

}  // namespace engine
