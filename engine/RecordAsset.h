#pragma once

#include "engine/Asset.h"

namespace engine {

// An asset known by its name only: the headless engine has no pictures, sounds or
// shaders, so a sprite, audio clip or material is a record of the name content gave it.
// A reference to one always resolves (the record is made on first use and cached).
class RecordAsset : public Asset {
public:
    static constexpr bool c_IsRecord = true;
};

namespace detail {
// The one maker of a record type (its address identifies the type in the cache).
template <class T>
Asset* MakeRecord() {
    return new T();
}
}  // namespace detail

}  // namespace engine
