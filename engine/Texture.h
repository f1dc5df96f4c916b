#pragma once

#include <cstdint>

#include "engine/DataAsset.h"
#include "engine/RecordAsset.h"  // records are made by name

namespace engine {

// A picture, by name. Known by name alone (a record), or from a file of type "Texture"
// that gives its size in pixels.
class Texture final : public DataAsset {
public:
    static constexpr bool c_IsRecord = true;

    int32_t m_Width = 256;
    int32_t m_Height = 256;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
