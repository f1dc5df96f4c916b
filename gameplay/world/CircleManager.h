#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/OutlineGeometry.h"

class Revivable;

// The scene's registry of zone circles and revivable elements. At level load it
// initialises every element once; in each frame in which a circle changed it redraws the
// outline of the union (border walls, discs and fog discs), revives for good the elements
// that an active, non-passive circle now covers, and revives temporarily the elements the
// astronaut's own circle covers. It answers point-inside questions and is emptied when the
// planet map is shown.
//
// The astronaut's circle registers through Circle::Init(true, ...) like any other circle;
// until one does, everything the astronaut's circle would do is skipped.
class CircleManager : public SingletonMB<CircleManager> {
public:
    using Intersection = OutlineGeometry::Intersection;

    // A drawn object: a border wall, a disc or a fog disc.
    struct CircleObject {
        engine::Ref<engine::GameObject> m_Go;
        engine::Ref<engine::MeshFilter> m_Mf;
        engine::Ref<engine::MeshRenderer> m_Mr;
        engine::Ref<engine::Mesh> m_Mesh;
    };
    // One piece of the outline along m_Circle, from bearing m_FromAngle to m_ToAngle.
    struct Arc {
        bool m_Keep = false;
        engine::Ref<Circle> m_Circle;
        float m_FromAngle = 0.0f;
        float m_ToAngle = 0.0f;
        engine::Vector3 m_Center;
        float m_Radius = 0.0f;
        CircleObject m_CircleObject;
        // Same circle; angles, radius and centre each within 0.01.
        bool IsEqual(const Arc& _Other) const;
    };
    // One closed loop of the outline.
    struct ArcGroup {
        bool m_IsFree = false;
        std::vector<Arc> m_Arcs;
    };
    // An element and its world position when it registered.
    struct RevivableSpot {
        engine::Ref<Revivable> m_Revivable;
        engine::Vector3 m_RevivablePos;
    };

    // Designer-set drawing settings.
    float m_SafeAngle = 0.1f;
    float m_BorderHeight = 1.5f;
    float m_BorderUnderHeight = 0.5f;
    float m_BorderThickness = 0.2f;
    float m_FogOffset = 2.0f;
    float m_FogBorderThickness = 1.5f;
    engine::Ref<engine::Material> m_CircleMaterial;
    engine::Ref<engine::Material> m_BorderMaterial;

    // Registry.
    void RegisterCircle(Circle* _Circle);
    // Destroys the circle's disc and fog disc and forgets it (the manager is not marked dirty).
    void UnregisterCircle(Circle* _Circle);
    void SetPlayerCircle(Circle* _Circle);
    void RegisterRevivable(Revivable* _Revivable);
    void SetDirty() { m_IsDirty = true; }
    void SetPlayerDirty() { m_IsPlayerDirty = true; }
    bool IsDirty() const { return m_IsDirty; }
    bool IsPlayerDirty() const { return m_IsPlayerDirty; }

    // XZ distances.
    static float GetCircleDistance(const Circle& _From, const engine::Vector3& _Position);
    static float GetCircleDistance(const Circle& _From, const Circle& _To);
    // Some registered circle (passive and inactive ones included, the astronaut's left out)
    // is closer to the point than its radius + _Range.
    bool IsPositionInside(const engine::Vector3& _Position, float _Range) const;
    // The point is inside some circle of the list.
    static bool IsPositionInside(const std::vector<Circle*>& _Circles, const engine::Vector3& _Position);
    // The point is inside some circle of the list other than those at the two indices.
    static bool IsInsideOtherCircle(const std::vector<Circle*>& _Circles, const engine::Vector3& _Position,
                                    int32_t _FromIndex, int32_t _ToIndex);

    // Forgets every circle and destroys every drawn object (discs, fog discs, border walls
    // and the pooled ones). The elements and the astronaut's circle stay.
    void Clear();

    // Level load: Init on every element with whether a non-passive circle covers it.
    void InitRevivables();
    // Revives for good every dead element that an active, non-passive circle covers.
    void RefreshRevivals();
    // Switches the temporary look of the elements that allow it by the astronaut's circle.
    void RefreshTemporaryRevivals();
    // Recomputes the outline and redraws what changed.
    void Refresh();

    // The outline drawn last, as JSON (see OutlineGeometry::ToJson), each arc's "circle"
    // being its circle's index in the working list of that refresh.
    std::string DumpOutline() const;

    const std::vector<engine::Ref<Circle>>& Circles() const { return m_Circles; }
    Circle* PlayerCircle() const { return m_PlayerCircle.Get(); }
    const std::vector<RevivableSpot>& RevivableSpots() const { return m_RevivableSpots; }
    const std::vector<ArcGroup>& ArcGroups() const { return m_ArcGroups; }
    const std::vector<Arc>& Arcs() const { return m_Arcs; }
    size_t PoolSize() const { return m_ObjectPool.size(); }
    // The disc and fog disc of a circle (an empty object when it has none).
    CircleObject DiscOf(const Circle* _Circle) const;
    CircleObject FogOf(const Circle* _Circle) const;

    void Awake() override;
    void Update() override;
    void OnDestroySpecific() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    // The circles of the working list of the outline: the astronaut's first when it is
    // active, then every active registered circle, each placed.
    std::vector<Circle*> WorkingCircles() const;
    void RefreshArcGroups(std::vector<ArcGroup>& _ArcGroups);
    void RefreshCircleModels(const std::vector<Circle*>& _Circles);
    void CreateBorder(engine::Mesh& _Mesh, const std::vector<engine::Vector3>& _Hull) const;
    CircleObject NewDrawnObject(const std::string& _Name, engine::Transform* _Parent, engine::Material* _Material,
                                bool _OwnMaterial) const;
    CircleObject TakeBorderObject();
    static void DestroyObject(CircleObject& _Object);

    bool m_IsDirty = false;
    bool m_IsPlayerDirty = false;
    std::vector<engine::Ref<Circle>> m_Circles;
    engine::Ref<Circle> m_PlayerCircle;
    std::vector<RevivableSpot> m_RevivableSpots;

    std::vector<ArcGroup> m_ArcGroups;
    OutlineGeometry::Outline m_LastOutline;
    std::vector<Arc> m_Arcs;
    std::unordered_map<const void*, CircleObject> m_Bubbles;
    std::unordered_map<const void*, CircleObject> m_FogBubbles;
    std::vector<CircleObject> m_ObjectPool;

    // Scratch of the revival walk: the circles that revive, by value.
    struct ReviverCircle {
        float x, z, r;
    };
    std::vector<ReviverCircle> m_Revivers;

    engine::Subscription m_PhaseChanged;
};
