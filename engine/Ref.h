#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak reference to an engine object or component (or to an interface a component
// implements). It reads null as soon as the object is destroyed; no raw pointer to a scene
// object should be kept across frames, keep a Ref. Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) { Assign(object); }  // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
        Assign(other.Get());
    }

    Ref& operator=(T* object) {
        Assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // The object, or null once it is destroyed.
    T* Get() const {
        if (!m_ptr) return nullptr;
        return detail::RefSlots::Generation(m_slot) == m_generation ? m_ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        m_ptr = nullptr;
        m_base = nullptr;
        m_slot = 0;
        m_generation = 0;
    }

    // Two refs are equal when they read the same object (all destroyed refs equal null).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == other.Identity();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

    // The live engine object behind the reference, or null.
    const Object* Identity() const { return Get() ? m_base : nullptr; }
    // The object it was made from, dead or alive: a stable key for maps (never dereference).
    const void* Key() const { return m_base; }

private:
    void Assign(T* object) {
        Reset();
        if (!object) return;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = object;
        } else {
            static_assert(std::is_polymorphic_v<T>, "Ref<T> of an interface needs a polymorphic T");
            base = dynamic_cast<const Object*>(object);
        }
        if (!base) return;
        m_ptr = object;
        m_base = base;
        m_slot = base->RefSlot();
        m_generation = base->RefGeneration();
    }

    T* m_ptr = nullptr;
    const Object* m_base = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace engine
