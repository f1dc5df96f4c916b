#pragma once

#include "engine/Ref.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer final : public Renderer {
protected:
    Bounds LocalBounds() const override;

private:
    // The filter last found on the object, looked for again once it is gone.
    mutable Ref<MeshFilter> m_filter;
};

}  // namespace engine
