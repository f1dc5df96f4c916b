#pragma once

#include <cstdint>

#include "engine/DataAsset.h"
#include "engine/RecordAsset.h"  // records are made by name

namespace engine {

// A sound. Known by name alone (a record of unknown length, 0), or from a file of type
// "AudioClip" that gives its length in seconds.
class AudioClip final : public DataAsset {
public:
    static constexpr bool c_IsRecord = true;

    float m_Length = 0.0f;
    int32_t m_Frequency = 44100;
    int32_t m_Channels = 2;

    float Length() const { return m_Length; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
