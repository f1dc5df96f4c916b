/*
 * Holds the registered circles and elements and turns dirty marks into work once per frame.
 * Leaving LOADING gives the elements their first state through InitRevivables. After that Update
 * redraws the outline if either flag is set; the player flag then leads to the temporary revivals
 * and the other flag to the lasting ones. Elements are tested against the position stored at
 * registration, on the XZ plane, and a point exactly on a border counts as outside. Walks over the
 * elements go by index because their callbacks may register more.
 */
#include "gameplay/world/CircleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/world/Revivable.h"

void CircleManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_SafeAngle", m_SafeAngle);
    _Visitor.Field("m_BorderHeight", m_BorderHeight);
    _Visitor.Field("m_BorderUnderHeight", m_BorderUnderHeight);
    _Visitor.Field("m_BorderThickness", m_BorderThickness);
    _Visitor.Field("m_FogOffset", m_FogOffset);
    _Visitor.Field("m_FogBorderThickness", m_FogBorderThickness);
    _Visitor.Field("m_CircleMaterial", m_CircleMaterial);
    _Visitor.Field("m_BorderMaterial", m_BorderMaterial);
}

void CircleManager::Awake() {
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// The handler captures this, so it must not outlive the manager.
void CircleManager::OnDestroySpecific() { m_PhaseChanged.Unsubscribe(); }

void CircleManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) {
        InitRevivables();
    }
}

void CircleManager::RegisterCircle(Circle* _Circle) {
    if (_Circle) m_Circles.emplace_back(_Circle);
}

void CircleManager::UnregisterCircle(Circle* _Circle) {
    // The key is the address as an engine::Object, the form compared with Ref::Key below; a Circle
    // pointer turned straight into void* need not give the same address.
    const void* key = static_cast<const engine::Object*>(_Circle);
    if (auto it = m_Bubbles.find(key); it != m_Bubbles.end()) {
        DestroyObject(it->second);
        m_Bubbles.erase(it);
    }
    if (auto it = m_FogBubbles.find(key); it != m_FogBubbles.end()) {
        DestroyObject(it->second);
        m_FogBubbles.erase(it);
    }
    // The circle may be mid-destruction, so it is matched by identity, not through the Ref.
    std::erase_if(m_Circles, [key](const engine::Ref<Circle>& c) { return c.Key() == key; });
}

// Kept apart from m_Circles, so the player circle neither answers IsPositionInside nor revives
// anything for good.
void CircleManager::SetPlayerCircle(Circle* _Circle) { m_PlayerCircle = _Circle; }

void CircleManager::RegisterRevivable(Revivable* _Revivable) {
    if (!_Revivable) return;
    // The position is copied once: an element that moves later is still tested where it
    // registered.
    m_RevivableSpots.push_back({engine::Ref<Revivable>(_Revivable), _Revivable->GetTransform()->Position()});
}

float CircleManager::GetCircleDistance(const Circle& _From, const engine::Vector3& _Position) {
    return OutlineGeometry::Distance(_From.m_Position, _Position);
}

float CircleManager::GetCircleDistance(const Circle& _From, const Circle& _To) {
    return OutlineGeometry::Distance(_From.m_Position, _To.m_Position);
}

// _Range widens each circle: with radius 5 and range 2, a point 6.9 away is inside and one 7 away
// is not.
bool CircleManager::IsPositionInside(const engine::Vector3& _Position, float _Range) const {
    for (const auto& ref : m_Circles) {
        const Circle* circle = ref.Get();
        if (circle && circle->IsPlaced() && GetCircleDistance(*circle, _Position) < circle->m_Radius + _Range) return true;
    }
    return false;
}

// Tests neither placement nor activity, so the caller's list must already hold only the circles
// that count.
bool CircleManager::IsPositionInside(const std::vector<Circle*>& _Circles, const engine::Vector3& _Position) {
    return std::any_of(_Circles.begin(), _Circles.end(), [&](const Circle* c) {
        return c && GetCircleDistance(*c, _Position) < c->m_Radius;
    });
}

bool CircleManager::IsInsideOtherCircle(const std::vector<Circle*>& _Circles, const engine::Vector3& _Position,
                                        int32_t _FromIndex, int32_t _ToIndex) {
    for (int32_t k = 0; k < static_cast<int32_t>(_Circles.size()); ++k) {
        // A point on the borders of these two circles could fall just inside either by rounding,
        // so both are left out. An index of -1 leaves out none.
        if (k == _FromIndex || k == _ToIndex) continue;
        const Circle* c = _Circles[static_cast<size_t>(k)];
        if (c && GetCircleDistance(*c, _Position) < c->m_Radius) return true;
    }
    return false;
}

void CircleManager::Update() {
    // Runs before the flags are cleared, so both still tell what changed while the outline is
    // rebuilt.
    if (m_IsPlayerDirty || m_IsDirty) Refresh();
    if (m_IsPlayerDirty) {
        m_IsPlayerDirty = false;
        RefreshTemporaryRevivals();
    }
    if (m_IsDirty) {
        // Cleared before the walk: if a revived element places or grows a circle, that new mark
        // survives and is handled in the next frame.
        m_IsDirty = false;
        RefreshRevivals();
    }
}

void CircleManager::InitRevivables() {
    // Indices, not iterators: an element's Init may register more elements.
    for (size_t s = 0; s < m_RevivableSpots.size(); ++s) {
        // A copy, because Init may grow the vector and move its elements. The size is read again
        // on each pass, so elements added by Init get their own Init in this same loop.
        RevivableSpot spot = m_RevivableSpots[s];
        Revivable* revivable = spot.m_Revivable.Get();
        if (!revivable) continue;
        bool inside = false;
        for (const auto& ref : m_Circles) {
            const Circle* circle = ref.Get();
            // Inactive circles count here, whereas RefreshRevivals also asks for an active one.
            if (circle && circle->IsPlaced() && !circle->IsPassive() &&
                GetCircleDistance(*circle, spot.m_RevivablePos) < circle->m_Radius) {
                inside = true;
                break;
            }
        }
        revivable->Init(inside);
    }
}

void CircleManager::RefreshRevivals() {
    // The circles are taken by value first: a revived element may change the registry.
    std::vector<ReviverCircle> revivers;
    revivers.swap(m_Revivers);  // reuses the scratch's storage
    revivers.clear();
    for (const auto& ref : m_Circles) {
        const Circle* circle = ref.Get();
        if (circle && circle->IsActive() && !circle->IsPassive() && circle->IsPlaced())
            revivers.push_back({circle->m_Position.x, circle->m_Position.z, circle->m_Radius});
    }
    for (size_t s = 0; s < m_RevivableSpots.size(); ++s) {
        Revivable* revivable = m_RevivableSpots[s].m_Revivable.Get();
        // Revived elements are passed over, so moving or shrinking a circle never undoes a revival
        // here.
        if (!revivable || revivable->IsRevived()) continue;
        const engine::Vector3 pos = m_RevivableSpots[s].m_RevivablePos;
        for (const ReviverCircle& c : revivers) {
            float dx = c.x - pos.x;
            float dz = c.z - pos.z;
            // An element offset by 3 and 4 is 5 away: radius 5 leaves it dead, radius 5.1 revives
            // it.
            if (std::sqrt(dx * dx + dz * dz) < c.r) {
                revivable->Revive(false);
                break;
            }
        }
    }
    // Hands the storage back for the next call; during the walk the member was empty, so a nested
    // call would not disturb this list.
    m_Revivers.swap(revivers);
}

void CircleManager::RefreshTemporaryRevivals() {
    const Circle* player = m_PlayerCircle.Get();
    if (!player) return;
    // An inactive or unplaced player circle does not end the walk: it covers nothing, so elements
    // still temporarily revived are switched back.
    const bool active = player->IsActive() && player->IsPlaced();
    const float cx = player->m_Position.x, cz = player->m_Position.z, r = player->m_Radius;
    for (size_t s = 0; s < m_RevivableSpots.size(); ++s) {
        Revivable* revivable = m_RevivableSpots[s].m_Revivable.Get();
        // An element revived for good keeps whatever temporary state it had, as this walk no
        // longer touches it.
        if (!revivable || revivable->IsRevived() || !revivable->m_IsTemporaryRevivable) continue;
        const engine::Vector3 pos = m_RevivableSpots[s].m_RevivablePos;
        float dx = cx - pos.x;
        float dz = cz - pos.z;
        // Compares squares to spare the root: with radius 3, an offset of 2 and 2 gives 8 < 9 and
        // is covered, while 3 and 0 gives 9 and is not.
        bool covered = active && dx * dx + dz * dz < r * r;
        // ReviveTemporary is called only when the state changes, not on each refresh while the
        // player stays inside.
        if (covered && !revivable->IsTemporaryRevived()) {
            revivable->ReviveTemporary(true, false);
        } else if (!covered && revivable->IsTemporaryRevived()) {
            revivable->ReviveTemporary(false, false);
        }
    }
}

// Only the references to the circles go; the circles live on but take no further part until Init
// registers them again. A later UnregisterCircle for one of them finds nothing and does nothing.
void CircleManager::Clear() {
    m_Circles.clear();
    m_ArcGroups.clear();
    m_LastOutline = {};
    for (auto& [key, object] : m_Bubbles) DestroyObject(object);
    m_Bubbles.clear();
    for (auto& [key, object] : m_FogBubbles) DestroyObject(object);
    m_FogBubbles.clear();
    // The border walls are destroyed through m_Arcs, while the groups above are simply dropped.
    for (Arc& arc : m_Arcs) DestroyObject(arc.m_CircleObject);
    m_Arcs.clear();
    for (CircleObject& object : m_ObjectPool) DestroyObject(object);
    m_ObjectPool.clear();
}

void CircleManager::DestroyObject(CircleObject& _Object) {
    if (engine::GameObject* go = _Object.m_Go.Get()) engine::Object::Destroy(go);
    // Emptied through the reference, so a second call on the same entry has no object left to
    // destroy.
    _Object = {};
}

OUTPOST_REGISTER_COMPONENT(CircleManager)
