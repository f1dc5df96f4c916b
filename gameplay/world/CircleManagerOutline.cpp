// CircleManager: the outline of the union and the meshes drawn from it.
#include <cmath>

#include "engine/Color.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/Vector4.h"
#include "gameplay/world/CircleManager.h"

namespace {
// One tolerance serves angles, radii and centre distances alike when a drawn arc is compared with
// a new one. Raising it saves mesh rebuilds, at the price of borders that lag further behind their
// circles.
constexpr float c_ArcTolerance = 0.01f;

// The cast to the engine::Object base fixes one address per circle, since a pointer to a base can
// differ from the pointer to the whole object. Each lookup in m_Bubbles and m_FogBubbles has to
// use this key. It is only compared, not dereferenced.
const void* KeyOf(const Circle* _Circle) { return static_cast<const engine::Object*>(_Circle); }
}  // namespace

// Two arcs match when they lie on the same circle and differ by at most the tolerance in each
// value: start angles 1.000 and 1.008 match, 1.000 and 1.012 do not. An arc whose circle is gone
// matches nothing, so its border is not reused.
bool CircleManager::Arc::IsEqual(const Arc& _Other) const {
    if (!(m_Circle == _Other.m_Circle) || !m_Circle) return false;
    return std::fabs(m_FromAngle - _Other.m_FromAngle) <= c_ArcTolerance &&
           std::fabs(m_ToAngle - _Other.m_ToAngle) <= c_ArcTolerance &&
           std::fabs(m_Radius - _Other.m_Radius) <= c_ArcTolerance &&
           (m_Center - _Other.m_Center).Magnitude() <= c_ArcTolerance;
}

// Gathers the circles that take part in the union, the player's first. The order matters to
// Refresh, which uses the outline's circle indices to look up this same list.
std::vector<Circle*> CircleManager::WorkingCircles() const {
    std::vector<Circle*> working;
    working.reserve(m_Circles.size() + 1);
    if (Circle* player = m_PlayerCircle.Get(); player && player->IsActive() && player->IsPlaced())
        working.push_back(player);
    for (const auto& ref : m_Circles) {
        Circle* circle = ref.Get();
        if (circle && circle->IsActive() && circle->IsPlaced()) working.push_back(circle);
    }
    return working;
}

void CircleManager::Refresh() {
    const std::vector<Circle*> working = WorkingCircles();
    std::vector<OutlineGeometry::CircleShape> shapes;
    shapes.reserve(working.size());
    // Exactly one shape per working circle, in the same order. Skipping one here would shift the
    // indices read back below.
    for (const Circle* circle : working) shapes.push_back({circle->m_Position, circle->m_Radius});

    OutlineGeometry::Outline outline = OutlineGeometry::ComputeOutline(shapes, m_SafeAngle);
    // What is drawn stays as it is, dirty flags included, until the next change.
    if (!outline.m_Ok) return;

    // The groups are replaced only once the new outline is known to be good, so a failed
    // computation leaves the previous ones in place.
    m_ArcGroups.clear();
    for (const OutlineGeometry::ArcLoop& loop : outline.m_Groups) {
        ArcGroup group;
        for (const OutlineGeometry::ArcShape& shape : loop.m_Arcs) {
            Arc arc;
            arc.m_Circle = working[static_cast<size_t>(shape.m_CircleIndex)];
            arc.m_FromAngle = shape.m_FromAngle;
            arc.m_ToAngle = shape.m_ToAngle;
            arc.m_Center = shape.m_Center;
            arc.m_Radius = shape.m_Radius;
            group.m_Arcs.push_back(std::move(arc));
        }
        m_ArcGroups.push_back(std::move(group));
    }
    // Moved only after the loop above has read the groups out of it. DumpOutline prints this copy.
    m_LastOutline = std::move(outline);
    RefreshArcGroups(m_ArcGroups);

    // Unlike the working list, this one holds null and inactive circles too, with the player last.
    // RefreshCircleModels does its own filtering and names each new disc after the position in
    // this list.
    std::vector<Circle*> models;
    models.reserve(m_Circles.size() + 1);
    for (const auto& ref : m_Circles) models.push_back(ref.Get());
    models.push_back(m_PlayerCircle.Get());
    RefreshCircleModels(models);

    // The flags are cleared last because RefreshCircleModels skips circles that are not dirty.
    if (Circle* player = m_PlayerCircle.Get()) player->ResetDirty();
    for (const auto& ref : m_Circles)
        if (Circle* circle = ref.Get()) circle->ResetDirty();
}

// Brings the drawn borders in line with the new arcs while touching as few meshes as possible.
// With A and B on show and A and C wanted, A is kept, C gets a new mesh and B goes back to the
// pool.
void CircleManager::RefreshArcGroups(std::vector<ArcGroup>& _ArcGroups) {
    for (Arc& shown : m_Arcs) shown.m_Keep = false;
    // Only arcs drawn before this call are candidates; those appended below are already marked as
    // kept.
    const size_t shownBefore = m_Arcs.size();
    for (ArcGroup& group : _ArcGroups) {
        for (Arc& arc : group.m_Arcs) {
            bool kept = false;
            for (size_t s = 0; s < shownBefore; ++s) {
                // Testing m_Keep lets each drawn arc be claimed once, so two equal new arcs need
                // two borders. A kept arc retains the values it was built with, so slow drift adds
                // up: steps of 0.004 pass twice, and the third, at 0.012, forces a rebuild.
                if (!m_Arcs[s].m_Keep && m_Arcs[s].IsEqual(arc)) {
                    m_Arcs[s].m_Keep = true;
                    kept = true;
                    break;
                }
            }
            if (kept) continue;
            OutlineGeometry::ArcShape shape{0, arc.m_FromAngle, arc.m_ToAngle, arc.m_Center, arc.m_Radius};
            std::vector<engine::Vector3> hull = OutlineGeometry::GetArcPoints(shape);
            Arc shown = arc;
            shown.m_Keep = true;
            shown.m_CircleObject = TakeBorderObject();
            if (engine::Mesh* mesh = shown.m_CircleObject.m_Mesh.Get()) CreateBorder(*mesh, hull);
            m_Arcs.push_back(std::move(shown));
        }
    }
    std::vector<Arc> still;
    still.reserve(m_Arcs.size());
    for (Arc& shown : m_Arcs) {
        if (shown.m_Keep) {
            still.push_back(std::move(shown));
            continue;
        }
        // A border whose object no longer exists is dropped here instead of entering the pool.
        if (engine::GameObject* go = shown.m_CircleObject.m_Go.Get()) {
            go->SetActive(false);
            if (engine::Mesh* mesh = shown.m_CircleObject.m_Mesh.Get()) mesh->Clear();
            m_ObjectPool.push_back(shown.m_CircleObject);
        }
    }
    m_Arcs = std::move(still);
}

// Takes the most recently pooled border first, discards entries that have lost their object or
// mesh, and creates a new one only when the pool runs out.
CircleManager::CircleObject CircleManager::TakeBorderObject() {
    while (!m_ObjectPool.empty()) {
        CircleObject object = m_ObjectPool.back();
        m_ObjectPool.pop_back();
        engine::GameObject* go = object.m_Go.Get();
        if (!go || !object.m_Mesh) continue;  // destroyed from outside: make a new one
        go->SetName("Border");
        go->SetActive(true);
        return object;
    }
    return NewDrawnObject("Border", nullptr, m_BorderMaterial.Get(), false);
}

// Without a parent the object is created at the top level. Borders share one material, whereas
// discs and fog ask for their own, because centre and radius are written to it per circle.
CircleManager::CircleObject CircleManager::NewDrawnObject(const std::string& _Name, engine::Transform* _Parent,
                                                          engine::Material* _Material, bool _OwnMaterial) const {
    CircleObject object;
    engine::GameObject* go = _Parent ? engine::GameObject::Create(_Name, _Parent) : engine::GameObject::Create(_Name);
    object.m_Go = go;
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    object.m_Mf = filter;
    object.m_Mr = renderer;
    renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    renderer->SetSharedMaterial(_Material);
    if (_OwnMaterial) renderer->GetMaterial();
    object.m_Mesh = filter->GetMesh();
    return object;
}

// Also used on pooled meshes, hence the Clear before the new data. Vertices go in before the
// triangles that index them.
void CircleManager::CreateBorder(engine::Mesh& _Mesh, const std::vector<engine::Vector3>& _Hull) const {
    OutlineGeometry::MeshData data = OutlineGeometry::BuildBorder(_Hull, m_BorderUnderHeight, m_BorderHeight);
    _Mesh.Clear();
    _Mesh.SetVertices(std::move(data.m_Vertices));
    _Mesh.SetTriangles(std::move(data.m_Triangles));
    _Mesh.SetUVs(std::move(data.m_UV));
}

void CircleManager::RefreshCircleModels(const std::vector<Circle*>& _Circles) {
    const int32_t circleLayer = engine::LayerMask::NameToLayer("Circle");
    for (size_t k = 0; k < _Circles.size(); ++k) {
        Circle* circle = _Circles[k];
        // Only dirty circles are rebuilt; the others keep their disc and fog as they are.
        if (!circle || !circle->IsActive() || !circle->IsDirty() || !circle->IsPlaced()) continue;
        const float r = circle->m_Radius;
        const int32_t segments = OutlineGeometry::DiscSegments(r);
        if (segments < 3) continue;

        const void* key = KeyOf(circle);
        auto disc = m_Bubbles.find(key);
        // A disc that lost its object or mesh is rebuilt together with its fog, since the fog
        // hangs under the disc and draws its mesh.
        if (disc == m_Bubbles.end() || !disc->second.m_Go || !disc->second.m_Mesh) {
            if (disc != m_Bubbles.end()) DestroyObject(disc->second);
            if (auto old = m_FogBubbles.find(key); old != m_FogBubbles.end()) DestroyObject(old->second);
            CircleObject made = NewDrawnObject("Circle_" + std::to_string(k), nullptr, m_CircleMaterial.Get(), true);
            made.m_Go->SetLayer(circleLayer);
            made.m_Mr->GetMaterial()->SetColor("_FillColor", engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
            CircleObject fog = NewDrawnObject("CircleFog", made.m_Go->GetTransform(), m_CircleMaterial.Get(), true);
            fog.m_Go->SetLayer(circleLayer);
            fog.m_Go->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, -1.0f, 0.0f));
            fog.m_Mr->GetMaterial()->SetColor("_FillColor", engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
            // The fog draws the disc's own mesh, so refilling that mesh below reshapes both.
            fog.m_Mf->SetSharedMesh(made.m_Mesh.Get());
            fog.m_Mesh = made.m_Mesh;
            m_FogBubbles[key] = fog;
            disc = m_Bubbles.insert_or_assign(key, made).first;
        }
        CircleObject& discObject = disc->second;
        const engine::Vector3 c = circle->m_Position;
        // The disc lies at a fixed height whatever the circle's own y; the material still receives
        // the real centre.
        discObject.m_Go->GetTransform()->SetPosition(engine::Vector3(c.x, -1.0f, c.z));

        OutlineGeometry::MeshData data = OutlineGeometry::BuildDisc(segments, r + m_BorderThickness);
        engine::Mesh* mesh = discObject.m_Mesh.Get();
        mesh->Clear();
        mesh->SetVertices(std::move(data.m_Vertices));
        mesh->SetUVs(std::move(data.m_UV));
        mesh->SetTriangles(std::move(data.m_Triangles));
        mesh->SetNormals(std::move(data.m_Normals));

        // The mesh reaches the outer edge of the border, the shader radius its middle: for r = 4
        // and a thickness of 0.2 the mesh ends at 4.2 and the shader gets 4.1.
        const float shaderRadius = r + m_BorderThickness * 0.5f;
        const engine::Vector4 center(c.x, c.y, c.z, 0.0f);
        if (engine::MeshRenderer* renderer = discObject.m_Mr.Get()) {
            engine::Material* material = renderer->GetMaterial();
            material->SetVector("_Center", center);
            material->SetFloat("_Radius", shaderRadius);
            material->SetFloat("_Thickness", m_BorderThickness);
        }
        auto fog = m_FogBubbles.find(key);
        if (fog == m_FogBubbles.end() || !fog->second.m_Go) continue;
        const float fogRadius = shaderRadius + m_FogOffset;
        // Scales the shared mesh up to the fog's radius: 4.1 with an offset of 0.41 gives 4.51 and
        // a scale of 1.1. A radius of zero keeps scale 1 and avoids the division.
        const float scale = shaderRadius > 0.0f ? fogRadius / shaderRadius : 1.0f;
        fog->second.m_Go->GetTransform()->SetLocalScale(engine::Vector3(scale, scale, scale));
        if (engine::MeshRenderer* renderer = fog->second.m_Mr.Get()) {
            engine::Material* material = renderer->GetMaterial();
            material->SetVector("_Center", center);
            material->SetFloat("_Radius", fogRadius);
            material->SetFloat("_Thickness", m_FogBorderThickness);
        }
    }
}

// Returns an empty CircleObject when no disc has been built for the circle; the lookup creates
// nothing.
CircleManager::CircleObject CircleManager::DiscOf(const Circle* _Circle) const {
    auto it = m_Bubbles.find(KeyOf(_Circle));
    return it != m_Bubbles.end() ? it->second : CircleObject{};
}

CircleManager::CircleObject CircleManager::FogOf(const Circle* _Circle) const {
    auto it = m_FogBubbles.find(KeyOf(_Circle));
    return it != m_FogBubbles.end() ? it->second : CircleObject{};
}

std::string CircleManager::DumpOutline() const { return OutlineGeometry::ToJson(m_LastOutline); }
