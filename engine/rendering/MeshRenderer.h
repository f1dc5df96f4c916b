#pragma once

#include "engine/rendering/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer final : public Renderer {
protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine
