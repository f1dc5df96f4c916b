#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"

namespace CustomPackages {

// Turns a polyline into a flat ribbon: each point gets two vertices, m_Thickness to either
// side of the segment that arrives at it (across that segment and the up axis), and the
// texture's u runs along the ribbon in units of m_Thickness (v is 0 on one edge, 1 on the
// other). The ribbon is drawn by the MeshFilter and MeshRenderer of the object.
class LineRendererPlus : public engine::Behaviour {
public:
    static constexpr const char* c_MeshName = "Line";

    // The ribbon's geometry for some points, before it becomes a mesh.
    struct Ribbon {
        std::vector<engine::Vector3> m_Vertices;
        std::vector<int32_t> m_Triangles;
        std::vector<engine::Vector2> m_UV;
    };

    // The polyline in the object's local space; the caller sets it before Generate.
    std::vector<engine::Vector3> m_Positions;
    // Half the ribbon's width, and the length of one texture repeat along it.
    float m_Thickness = 0.5f;
    engine::Ref<engine::MeshFilter> m_MeshFilter;
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;

    // Builds a new mesh "Line" from m_Positions and makes it the object's shared mesh (the
    // filter and renderer are added when the object has none). Fewer than two points build
    // nothing and leave the current mesh in place.
    void Generate();
    // The mesh of the last generation (null before the first).
    engine::Mesh* GetMesh() const { return m_Mesh.get(); }

    // The ribbon of these points: 2n vertices, 2(n - 1) triangles. Empty below two points.
    static Ribbon Build(const std::vector<engine::Vector3>& _Points, float _Thickness);

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    std::unique_ptr<engine::Mesh> m_Mesh;
};

}  // namespace CustomPackages
