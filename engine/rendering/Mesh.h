#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/RecordAsset.h"  // records are made by name
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// Triangles in local space: vertices, triangle indices (three per triangle), uvs, normals,
// colours and the bounds of the vertices. Known by name alone (an empty record), from a
// file of type "Mesh", or built in code.
class Mesh final : public DataAsset {
public:
    static constexpr bool c_IsRecord = true;

    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    // Also recomputes the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<int32_t>& Triangles() const { return m_Triangles; }
    // Refused (with an error) when the count is not a multiple of 3 or an index is out of
    // range of the vertices.
    bool SetTriangles(std::vector<int32_t> triangles);
    const std::vector<Vector2>& Uv() const { return m_UV; }
    void SetUVs(std::vector<Vector2> uv) { m_UV = std::move(uv); }
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    void SetNormals(std::vector<Vector3> normals) { m_Normals = std::move(normals); }
    const std::vector<Color>& Colors() const { return m_Colors; }
    void SetColors(std::vector<Color> colors) { m_Colors = std::move(colors); }
    int32_t VertexCount() const { return static_cast<int32_t>(m_Vertices.size()); }
    const Bounds& GetBounds() const { return m_bounds; }

    // Empties every list.
    void Clear();
    // Area-weighted normals of the triangles at each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    std::unique_ptr<Mesh> Clone(std::string name = "") const;

    void Fields(FieldVisitor& v) override;
    // Once loaded: bounds, and triangles that do not fit the vertices are dropped (reported).
    void OnEnable() override;

private:
    std::vector<Vector3> m_Vertices;
    std::vector<int32_t> m_Triangles;
    std::vector<Vector2> m_UV;
    std::vector<Vector3> m_Normals;
    std::vector<Color> m_Colors;
    Bounds m_bounds;
};

}  // namespace engine
