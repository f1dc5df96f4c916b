/*
 * Turns a list of points into a flat textured strip and hands it to the object's mesh components.
 * Build is pure geometry with no shared state. Generate finds or adds the components, calls Build,
 * moves the arrays into a new mesh and keeps ownership of it in m_Mesh.
 */
#include "framework/CustomPackages/LineRendererPlus.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

LineRendererPlus::Ribbon LineRendererPlus::Build(const std::vector<engine::Vector3>& _Points, float _Thickness) {
    Ribbon ribbon;
    const size_t n = _Points.size();
    if (n < 2) return ribbon;
    ribbon.m_Vertices.reserve(2 * n);
    ribbon.m_UV.reserve(2 * n);
    ribbon.m_Triangles.reserve(6 * (n - 1));

    // The first point continues the first segment backwards, so it is as wide as the second.
    const engine::Vector3 first = (_Points[1] - _Points[0]).Normalized();
    // A made-up point one unit before the first gives point 0 a direction. It also adds 1 to the
    // length, so with thickness 0.5 u starts at 2, not 0.
    engine::Vector3 previous = _Points[0] - first;
    const engine::Vector3 up = engine::Vector3::Up();
    float length = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        const engine::Vector3& point = _Points[k];
        const engine::Vector3 side = engine::Vector3::Cross(previous - point, up).Normalized();
        length += engine::Vector3::Distance(previous, point);
        // _Thickness must not be zero, as it is the divisor here.
        const float u = length / _Thickness;
        ribbon.m_Vertices.push_back(point - side * _Thickness);
        ribbon.m_UV.emplace_back(u, 0.0f);
        ribbon.m_Vertices.push_back(point + side * _Thickness);
        ribbon.m_UV.emplace_back(u, 1.0f);
        if (k + 1 < n) {
            const int32_t i = static_cast<int32_t>(2 * k);
            // With k = 0 the two triangles are 1, 0, 3 and 0, 2, 3. Vertices 2 and 3 are pushed on
            // the next pass, which is why the last point adds no triangles.
            ribbon.m_Triangles.insert(ribbon.m_Triangles.end(), {i + 1, i, i + 3, i, i + 2, i + 3});
        }
        previous = point;
    }
    return ribbon;
}

void LineRendererPlus::Generate() {
    if (m_Positions.size() < 2) return;
    engine::GameObject* go = GetGameObject();
    m_MeshFilter = go->GetComponent<engine::MeshFilter>();
    if (!m_MeshFilter) m_MeshFilter = go->AddComponent<engine::MeshFilter>();
    m_MeshRenderer = go->GetComponent<engine::MeshRenderer>();
    if (!m_MeshRenderer) m_MeshRenderer = go->AddComponent<engine::MeshRenderer>();

    Ribbon ribbon = Build(m_Positions, m_Thickness);
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetName(c_MeshName);
    mesh->SetVertices(std::move(ribbon.m_Vertices));
    mesh->SetTriangles(std::move(ribbon.m_Triangles));
    mesh->SetUVs(std::move(ribbon.m_UV));
    mesh->RecalculateNormals();
    // The filter gets a raw pointer while m_Mesh owns the mesh, so it must switch to the new mesh
    // before the assignment below destroys the old one.
    m_MeshFilter->SetSharedMesh(mesh.get());
    // The previous ribbon is released: nothing draws it any more.
    m_Mesh = std::move(mesh);
}

void LineRendererPlus::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Positions", m_Positions);
    _Visitor.Field("m_Thickness", m_Thickness);
    _Visitor.Field("m_MeshFilter", m_MeshFilter);
    _Visitor.Field("m_MeshRenderer", m_MeshRenderer);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::LineRendererPlus)
