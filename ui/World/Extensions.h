#pragma once

#include <type_traits>

#include "engine/Object.h"

// Null tests that know about engine objects.
struct Extensions {
    // True when _Object is null, is no engine object, or is an engine object already
    // destroyed.
    template <class T>
    static bool IsNull(const T* _Object) {
        if (!_Object) return true;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return _Object->IsDestroyed();
        } else if constexpr (std::is_polymorphic_v<T>) {
            const auto* object = dynamic_cast<const engine::Object*>(_Object);
            return !object || object->IsDestroyed();
        } else {
            return true;
        }
    }
};
