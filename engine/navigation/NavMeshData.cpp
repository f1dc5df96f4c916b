/*
 * Turns authored shapes into convex polygons with an area number. Listed polygons are checked and
 * passed on; rectangles and circles are drawn into a grid on the XZ plane, cut by the holes, and
 * merged back into axis-aligned rectangles. Holes therefore have no effect on listed polygons. A
 * bad shape is logged and left out while the rest is still built.
 */
#include "engine/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"

namespace engine {
namespace {

// Bounds the memory of Build: a cell takes an int32_t and a byte, so the limit comes to about 20
// MB.
constexpr int64_t c_MaxGridCells = 4'000'000;

// Positive when the turn from a to b goes from +X towards +Z. The winding tests below rest on this
// sign.
float Cross(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// Shoelace sum over the XZ plane, ignoring height. The square (0,0), (1,0), (1,1), (0,1) gives +1
// and the reverse order gives -1; an empty list gives 0.
float SignedArea(const std::vector<Vector3>& v) {
    float a = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = v[i];
        const Vector3& q = v[(i + 1) % v.size()];
        a += Cross(p.x, p.z, q.x, q.z);
    }
    return a * 0.5f;
}

// Expects positive winding, since a turn the other way counts as a dent. Vertices in a straight
// line pass. The tolerance grows with the square of the edge lengths, as the cross product does:
// two unit edges along the axes allow 4e-5.
bool IsConvex(const std::vector<Vector3>& v) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& a = v[i];
        const Vector3& b = v[(i + 1) % n];
        const Vector3& c = v[(i + 2) % n];
        float turn = Cross(b.x - a.x, b.z - a.z, c.x - b.x, c.z - b.z);
        float scale = std::fabs(b.x - a.x) + std::fabs(b.z - a.z) + std::fabs(c.x - b.x) + std::fabs(c.z - b.z);
        if (turn < -1e-5f * scale * scale) return false;
    }
    return true;
}

// One flat shape of the grid authoring.
struct Shape {
    // Selects the test in Contains: circles use the radius, rectangles the half sizes and the
    // inverse rotation.
    bool circle;
    Vector3 center;
    float radius;
    float halfX, halfZ;
    Quaternion inverse;
    // World bounds on the XZ plane, which limit the cells that Build visits for this shape.
    float minX, maxX, minZ, maxZ;
    // Index into the labels of Build, or -1 for a hole.
    int32_t label;

    bool Contains(float x, float z) const {
        float dx = x - center.x, dz = z - center.z;
        if (circle) return dx * dx + dz * dz <= radius * radius;
        // Turning the offset back into the rectangle's own axes reduces the test to two
        // comparisons.
        Vector3 local = inverse * Vector3(dx, 0, dz);
        return std::fabs(local.x) <= halfX && std::fabs(local.z) <= halfZ;
    }
};

Shape MakeRectangle(const NavMeshData::Rectangle& r, int32_t label) {
    // The y of the size is the depth along Z. A negative size works like a positive one.
    Shape s{false, r.m_Center, 0.0f, std::fabs(r.m_Size.x) * 0.5f, std::fabs(r.m_Size.y) * 0.5f,
            Quaternion::Inverse(Quaternion::Euler(0, r.m_Rotation, 0)), 0, 0, 0, 0, label};
    Quaternion turn = Quaternion::Euler(0, r.m_Rotation, 0);
    s.minX = s.minZ = Mathf::Infinity;
    s.maxX = s.maxZ = Mathf::NegativeInfinity;
    // The bounds must hold the turned corners: a 2 by 2 square turned by 45 degrees reaches about
    // 1.41 from its centre, not 1.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            Vector3 corner = r.m_Center + turn * Vector3(sx * s.halfX, 0, sz * s.halfZ);
            s.minX = std::min(s.minX, corner.x), s.maxX = std::max(s.maxX, corner.x);
            s.minZ = std::min(s.minZ, corner.z), s.maxZ = std::max(s.maxZ, corner.z);
        }
    return s;
}

Shape MakeCircle(const NavMeshData::Circle& c, int32_t label) {
    float r = std::fabs(c.m_Radius);
    return Shape{true, c.m_Center, r, 0, 0, Quaternion::Identity(), c.m_Center.x - r, c.m_Center.x + r,
                 c.m_Center.z - r, c.m_Center.z + r, label};
}

}  // namespace

void NavMeshData::Polygon::Fields(FieldVisitor& v) {
    v.Field("m_Vertices", m_Vertices);
    v.Field("m_Area", m_Area);
}

void NavMeshData::Rectangle::Fields(FieldVisitor& v) {
    v.Field("m_Center", m_Center);
    v.Field("m_Size", m_Size);
    v.Field("m_Rotation", m_Rotation);
    v.Field("m_Area", m_Area);
}

void NavMeshData::Circle::Fields(FieldVisitor& v) {
    v.Field("m_Center", m_Center);
    v.Field("m_Radius", m_Radius);
    v.Field("m_Area", m_Area);
}

void NavMeshData::Fields(FieldVisitor& v) {
    v.Field("m_Polygons", m_Polygons);
    v.Field("m_Rectangles", m_Rectangles);
    v.Field("m_Circles", m_Circles);
    v.Field("m_HoleRectangles", m_HoleRectangles);
    v.Field("m_HoleCircles", m_HoleCircles);
    v.Field("m_CellSize", m_CellSize);
}

NavMeshData& NavMeshData::AddPolygon(std::vector<Vector3> vertices, int32_t area) {
    m_Polygons.push_back({std::move(vertices), area});
    return *this;
}
NavMeshData& NavMeshData::AddRectangle(const Vector3& center, const Vector2& size, float rotation, int32_t area) {
    m_Rectangles.push_back({center, size, rotation, area});
    return *this;
}
NavMeshData& NavMeshData::AddCircle(const Vector3& center, float radius, int32_t area) {
    m_Circles.push_back({center, radius, area});
    return *this;
}
NavMeshData& NavMeshData::AddHoleRectangle(const Vector3& center, const Vector2& size, float rotation) {
    // The area of a hole is a filler; Build does not read it.
    m_HoleRectangles.push_back({center, size, rotation, 0});
    return *this;
}
NavMeshData& NavMeshData::AddHoleCircle(const Vector3& center, float radius) {
    m_HoleCircles.push_back({center, radius, 0});
    return *this;
}

std::vector<NavMeshData::BuiltPolygon> NavMeshData::Build() const {
    std::vector<BuiltPolygon> out;
    const std::string who = "Navigation mesh '" + Name() + "'";
    auto areaOk = [&](int32_t area, const std::string& what) {
        if (area >= 0 && area < 32) return true;
        Debug::LogError(who + ": " + what + " has area " + std::to_string(area) + ", outside 0..31; left out");
        return false;
    };

    for (size_t i = 0; i < m_Polygons.size(); ++i) {
        const Polygon& p = m_Polygons[i];
        const std::string what = "polygon " + std::to_string(i);
        if (!areaOk(p.m_Area, what)) continue;
        // A copy, because the order may be reversed below and the authored vertices must stay as
        // they are.
        std::vector<Vector3> v = p.m_Vertices;
        float area = v.size() >= 3 ? SignedArea(v) : 0.0f;
        if (v.size() < 3 || std::fabs(area) < 1e-6f) {
            Debug::LogError(who + ": " + what + " has no area; left out");
            continue;
        }
        // Lets authors list vertices in either order. It must come before IsConvex, and it gives
        // these polygons the same winding as the grid rectangles made at the end.
        if (area < 0.0f) std::reverse(v.begin(), v.end());
        if (!IsConvex(v)) {
            Debug::LogError(who + ": " + what + " is not convex; left out");
            continue;
        }
        out.push_back({std::move(v), p.m_Area});
    }

    if (m_Rectangles.empty() && m_Circles.empty()) return out;
    // The negated test also catches NaN. Polygons gathered so far are still returned.
    if (!(m_CellSize > 0.0f)) {
        Debug::LogError(who + ": the cell size must be positive; rectangles and circles left out");
        return out;
    }
    // Distinct (height, area) pairs label the grid cells.
    struct Label {
        float y;
        int32_t area;
    };
    std::vector<Label> labels;
    // Finds or adds the label of a height and area. Shapes that share both get the same label and
    // can merge into one rectangle. Heights are compared exactly, so 0 and 0.001 stay apart.
    auto labelOf = [&](float y, int32_t area) {
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i].y == y && labels[i].area == area) return static_cast<int32_t>(i);
        labels.push_back({y, area});
        return static_cast<int32_t>(labels.size() - 1);
    };
    std::vector<Shape> walk, holes;
    for (size_t i = 0; i < m_Rectangles.size(); ++i)
        if (areaOk(m_Rectangles[i].m_Area, "rectangle " + std::to_string(i)))
            walk.push_back(MakeRectangle(m_Rectangles[i], labelOf(m_Rectangles[i].m_Center.y, m_Rectangles[i].m_Area)));
    for (size_t i = 0; i < m_Circles.size(); ++i)
        if (areaOk(m_Circles[i].m_Area, "circle " + std::to_string(i)))
            walk.push_back(MakeCircle(m_Circles[i], labelOf(m_Circles[i].m_Center.y, m_Circles[i].m_Area)));
    // A hole writes -1, the value of an empty cell.
    for (const Rectangle& r : m_HoleRectangles) holes.push_back(MakeRectangle(r, -1));
    for (const Circle& c : m_HoleCircles) holes.push_back(MakeCircle(c, -1));
    if (walk.empty()) return out;

    const float cs = m_CellSize;
    float minX = Mathf::Infinity, minZ = Mathf::Infinity, maxX = Mathf::NegativeInfinity, maxZ = Mathf::NegativeInfinity;
    for (const Shape& s : walk) {
        minX = std::min(minX, s.minX), maxX = std::max(maxX, s.maxX);
        minZ = std::min(minZ, s.minZ), maxZ = std::max(maxZ, s.maxZ);
    }
    // Cells sit on multiples of the cell size, so separate pieces of content line up.
    const int64_t i0 = static_cast<int64_t>(std::floor(minX / cs)), j0 = static_cast<int64_t>(std::floor(minZ / cs));
    // Rounded outwards to whole cells: with cell size 0.5, a range from 0.3 to 1.2 gives indices 0
    // to 3, three cells covering 0 to 1.5. The minimum of 1 below covers a shape without extent
    // that lies on a cell line.
    const int64_t i1 = static_cast<int64_t>(std::ceil(maxX / cs)), j1 = static_cast<int64_t>(std::ceil(maxZ / cs));
    const int64_t nx = std::max<int64_t>(1, i1 - i0), nz = std::max<int64_t>(1, j1 - j0);
    // Tested before the grid is allocated.
    if (nx * nz > c_MaxGridCells) {
        Debug::LogError(who + ": the rectangles and circles need " + std::to_string(nx * nz) +
                        " grid cells (at most " + std::to_string(c_MaxGridCells) +
                        "); use a larger m_CellSize. They are left out");
        return out;
    }
    std::vector<int32_t> cell(static_cast<size_t>(nx * nz), -1);
    auto at = [&](int64_t i, int64_t j) -> int32_t& { return cell[static_cast<size_t>(j * nx + i)]; };
    // Writes the value into each cell whose centre lies in the shape. With cell size 1, a strip
    // from 0.6 to 1.4 misses the centres 0.5 and 1.5 and covers nothing. Indices are clamped
    // because a hole may reach past the grid; one wholly outside leaves an empty range.
    auto cover = [&](const Shape& s, int32_t value) {
        int64_t a0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(s.minX / cs)) - i0);
        int64_t a1 = std::min<int64_t>(nx - 1, static_cast<int64_t>(std::ceil(s.maxX / cs)) - i0);
        int64_t b0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(s.minZ / cs)) - j0);
        int64_t b1 = std::min<int64_t>(nz - 1, static_cast<int64_t>(std::ceil(s.maxZ / cs)) - j0);
        for (int64_t j = b0; j <= b1; ++j)
            for (int64_t i = a0; i <= a1; ++i) {
                float x = (static_cast<float>(i + i0) + 0.5f) * cs, z = (static_cast<float>(j + j0) + 0.5f) * cs;
                if (s.Contains(x, z)) at(i, j) = value;
            }
    };
    for (const Shape& s : walk) cover(s, s.label);  // later shapes win
    // Holes come after all walkable shapes, so no shape can fill them again. They cut at every
    // height, since Contains ignores y.
    for (const Shape& s : holes) cover(s, -1);

    // Greedy merge into rectangles: widest run first, then as many rows as fit.
    std::vector<uint8_t> used(cell.size(), 0);
    auto free = [&](int64_t i, int64_t j, int32_t label) {
        size_t k = static_cast<size_t>(j * nx + i);
        return cell[k] == label && !used[k];
    };
    // Scanning in row order makes the first unused cell the lowest corner of its rectangle. An L
    // with three cells in one row and two in the next becomes a 3 by 1 and a 2 by 1 rectangle.
    for (int64_t j = 0; j < nz; ++j)
        for (int64_t i = 0; i < nx; ++i) {
            int32_t label = at(i, j);
            if (label < 0 || used[static_cast<size_t>(j * nx + i)]) continue;
            int64_t w = 1;
            while (i + w < nx && free(i + w, j, label)) ++w;
            int64_t h = 1;
            for (; j + h < nz; ++h) {
                bool rowFree = true;
                // A row joins only if its whole width is unused and has the same label, which
                // keeps the result rectangular.
                for (int64_t k = 0; k < w && rowFree; ++k) rowFree = free(i + k, j + h, label);
                if (!rowFree) break;
            }
            // Marked so that no cell ends up in two polygons.
            for (int64_t b = 0; b < h; ++b)
                for (int64_t a = 0; a < w; ++a) used[static_cast<size_t>((j + b) * nx + i + a)] = 1;
            // Edges are computed from whole cell indices instead of adding up widths, so
            // neighbouring rectangles get exactly equal coordinates on a shared line.
            float x0 = static_cast<float>(i + i0) * cs, x1 = static_cast<float>(i + i0 + w) * cs;
            float z0 = static_cast<float>(j + j0) * cs, z1 = static_cast<float>(j + j0 + h) * cs;
            float y = labels[static_cast<size_t>(label)].y;
            out.push_back({{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, labels[static_cast<size_t>(label)].area});
        }
    return out;
}

}  // namespace engine
