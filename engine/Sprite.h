#pragma once

#include "engine/DataAsset.h"
#include "engine/RecordAsset.h"  // records are made by name
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vector2.h"

namespace engine {

// A picture (or part of one) for images and sprite renderers. Known by name alone (a
// record: 100 x 100 pixels at 100 pixels per unit), or from a file of type "Sprite".
class Sprite final : public DataAsset {
public:
    static constexpr bool c_IsRecord = true;

    Rect m_Rect{0.0f, 0.0f, 100.0f, 100.0f};  // pixels in its texture
    Vector2 m_Pivot{0.5f, 0.5f};              // normalized
    float m_PixelsPerUnit = 100.0f;
    Ref<Texture> m_Texture;

    // Size in world units.
    Vector2 Size() const {
        float ppu = m_PixelsPerUnit > 0.0f ? m_PixelsPerUnit : 100.0f;
        return {m_Rect.width / ppu, m_Rect.height / ppu};
    }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
