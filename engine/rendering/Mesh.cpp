/*
 * Holds mesh data and keeps what is derived from it in step. Setters check or recompute as they
 * store, while loading through Fields fills the lists directly, so OnEnable repeats that work
 * afterwards. Vertices must be set before triangles, because indices are checked against the
 * current vertex count.
 */
#include "engine/rendering/Mesh.h"

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"

namespace engine {

// Triangles already stored are not checked again, so set them anew after reducing the vertex
// count.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    m_Vertices = std::move(vertices);
    RecalculateBounds();
}

// All or nothing: on failure the previous triangles stay. An empty list is accepted.
bool Mesh::SetTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + Name() + "': " + std::to_string(triangles.size()) +
                        " triangle indices is not a multiple of 3");
        return false;
    }
    for (int32_t i : triangles) {
        if (i < 0 || i >= VertexCount()) {
            Debug::LogError("Mesh '" + Name() + "': triangle index " + std::to_string(i) + " is outside the " +
                            std::to_string(VertexCount()) + " vertices");
            return false;
        }
    }
    m_Triangles = std::move(triangles);
    return true;
}

void Mesh::OnEnable() {
    RecalculateBounds();
    // The loaded list is taken out and put back through the checking setter, so a bad one leaves
    // the mesh with no triangles.
    std::vector<int32_t> triangles = std::move(m_Triangles);
    m_Triangles.clear();
    SetTriangles(std::move(triangles));
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_Triangles.clear();
    m_UV.clear();
    m_Normals.clear();
    m_Colors.clear();
    m_bounds = Bounds();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_Vertices.size());
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        auto a = static_cast<size_t>(m_Triangles[t]), b = static_cast<size_t>(m_Triangles[t + 1]),
             c = static_cast<size_t>(m_Triangles[t + 2]);
        // A negative index became a huge unsigned value in the cast, so this one comparison
        // catches both ends.
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        // Clockwise triangles face the viewer (left-handed): the face normal is (b-a) x (c-a).
        Vector3 n = Vector3::Cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
        // The cross product's length is twice the triangle's area, so adding it unnormalized gives
        // larger faces more weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.Normalized();
    m_Normals = std::move(normals);
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    Bounds b(m_Vertices.front(), Vector3::Zero());
    for (const Vector3& v : m_Vertices) b.Encapsulate(v);
    m_bounds = b;
}

// The lists are copied, so changes to either mesh leave the other alone. An empty name becomes the
// source's name plus " Instance".
std::unique_ptr<Mesh> Mesh::Clone(std::string name) const {
    auto copy = std::make_unique<Mesh>();
    copy->SetName(name.empty() ? Name() + " Instance" : std::move(name));
    copy->m_Vertices = m_Vertices;
    copy->m_Triangles = m_Triangles;
    copy->m_UV = m_UV;
    copy->m_Normals = m_Normals;
    copy->m_Colors = m_Colors;
    copy->m_bounds = m_bounds;
    return copy;
}

void Mesh::Fields(FieldVisitor& v) {
    v.Field("m_Vertices", m_Vertices);
    v.Field("m_Triangles", m_Triangles);
    v.Field("m_UV", m_UV);
    v.Field("m_Normals", m_Normals);
    v.Field("m_Colors", m_Colors);
}

}  // namespace engine
