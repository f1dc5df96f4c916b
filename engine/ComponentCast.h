#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {

// dynamic_cast<T*> of a component, remembered per pair of types: for one concrete type the
// way from its Component part to its T part is always the same (or there is none), so after
// the first real cast a pair is answered by a table look-up instead of a walk of the type
// hierarchy. Every component type has a single Component base.
struct CastEntry {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    std::ptrdiff_t offset = 0;
    bool castable = false;
};
CastEntry& CastSlot(const std::type_info* from, const std::type_info* to);

template <class T>
T* CastTo(Component* component) {
    const std::type_info* from = &typeid(*component);
    const std::type_info* to = &typeid(T);
    CastEntry& slot = CastSlot(from, to);
    if (slot.from == from && slot.to == to)
        return slot.castable ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    slot.from = from;
    slot.to = to;
    slot.castable = cast != nullptr;
    slot.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
    return cast;
}

}  // namespace detail
}  // namespace engine
