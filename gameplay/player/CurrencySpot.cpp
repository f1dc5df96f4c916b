/*
 * Keeps a ring of resource items coming at one place through a small state machine. Start lays the
 * first ring and sets GENERATED; the pickup listener moves on to WAITING, Update to GENERATING
 * once the wait is over, and DropRoutine back to GENERATED after the impact. A circle over the
 * spot, checked at Start and at the end of each wait, leads to NOTHING, which no code here leaves.
 * m_Currencies and m_CollectedCount describe the current ring and are reset together for a new
 * one.
 */
#include "gameplay/player/CurrencySpot.h"

#include <cmath>
#include <utility>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/CircleManager.h"

OUTPOST_REGISTER_COMPONENT(CurrencySpot)

using engine::Mathf;
using engine::Vector3;

void CurrencySpot::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_AsteroidPrefab", m_AsteroidPrefab);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_AsteroidDuration", m_AsteroidDuration);
    _Visitor.Field("m_CurrencyDuration", m_CurrencyDuration);
    _Visitor.Field("m_CurrencyHeight", m_CurrencyHeight);
    _Visitor.Field("m_CurrencyHeightCurve", m_CurrencyHeightCurve);
    _Visitor.Field("m_RadiusRange", m_RadiusRange);
    _Visitor.Field("m_WaitingDuration", m_WaitingDuration);
    _Visitor.Field("m_Count", m_Count);
}

void CurrencySpot::Awake() { m_CircleManager = CircleManager::Instance(); }

bool CurrencySpot::IsInsideCircle() const {
    // Falls back to a fresh lookup when Awake found no manager. With none at all the spot counts
    // as uncovered and keeps working.
    CircleManager* circles = m_CircleManager ? m_CircleManager.Get() : CircleManager::Instance();
    return circles && circles->IsPositionInside(GetTransform()->Position(), 0.0f);
}

void CurrencySpot::Start() {
    if (IsInsideCircle()) {
        m_State = State::NOTHING;
        return;
    }
    m_CollectedCount = 0;
    m_State = State::GENERATED;
    LayOutRing();
}

// Sine goes to x and cosine to z, so 0 degrees points along +z and 90 along +x. The distance is
// drawn anew per call, so the items of a ring lie at uneven distances within m_RadiusRange.
Vector3 CurrencySpot::RingPoint(float _AngleDegrees) const {
    const float radians = _AngleDegrees * Mathf::Deg2Rad;
    const Vector3 direction(std::sin(radians), 0.0f, std::cos(radians));
    const float distance = engine::Random::Range(m_RadiusRange.x, m_RadiusRange.y);
    return GetTransform()->Position() + direction * distance;
}

Currency* CurrencySpot::SpawnItem(Vector3 _Position) {
    // Checked before the template is used; a failed spawn adds nothing to m_Currencies, on which
    // DropRoutine relies.
    if (!(m_CurrencyData && m_CurrencyData->m_Prefab)) {
        engine::Debug::LogError("[CurrencySpot] " + Name() + " has no resource template to drop");
        return nullptr;
    }
    Currency* item =
        engine::Instantiate(m_CurrencyData->m_Prefab, _Position, engine::Quaternion::Identity(), GetTransform());
    if (!item) return nullptr;
    // The listener holds a Ref instead of a bare this and looks the spot up again on each pickup,
    // so a spot that is gone is skipped.
    engine::Ref<CurrencySpot> self(this);
    m_Listeners.push_back(item->onCollected.Subscribe([self](Currency* _Collected) {
        if (CurrencySpot* spot = self.Get()) spot->OnCurrencyCollected(_Collected);
    }));
    m_Currencies.emplace_back(item);
    return item;
}

void CurrencySpot::LayOutRing() {
    // Items of the last ring still in the world stay there.
    m_Currencies.clear();
    if (m_Count <= 0) return;
    // A random start angle turns the whole ring while the spacing stays even: five items starting
    // at 10 degrees stand at 10, 82, 154, 226 and 298.
    const float start = engine::Random::Range(0.0f, 360.0f);
    for (int32_t i = 0; i < m_Count; ++i)
        SpawnItem(RingPoint(start + static_cast<float>(i) * 360.0f / static_cast<float>(m_Count)));
}

void CurrencySpot::OnCurrencyCollected(Currency*) {
    ++m_CollectedCount;
    // Tested for equality, so the wait begins once: in a ring of five the fourth pickup starts it,
    // and the fifth does not set m_Time again.
    if (m_CollectedCount == static_cast<int32_t>(m_Currencies.size()) - 1) {
        m_State = State::WAITING;
        m_Time = engine::Time::GameTime();
    }
}

void CurrencySpot::Update() {
    if (m_State != State::WAITING) return;
    if (engine::Time::GameTime() - m_Time <= m_WaitingDuration) return;
    if (IsInsideCircle()) {
        m_State = State::NOTHING;
        return;
    }
    // Set before the routine starts, so that the next Update returns early and does not launch a
    // second asteroid.
    m_State = State::GENERATING;
    StartRoutine(DropRoutine());
}

engine::Routine CurrencySpot::DropRoutine() {
    const float angle = engine::Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
    const Vector3 side(std::sin(angle), 0.0f, std::cos(angle));
    const Vector3 end = GetTransform()->Position();
    const Vector3 start = end + Vector3::Up() * c_AsteroidHeight + side * c_AsteroidSideOffset;
    Vector3 fall = end - start;
    // The path is straight, so one direction serves the whole fall. A length near zero cannot be
    // normalised and yields zero, for which the rotation is skipped below.
    fall = fall.Magnitude() < 0.00001f ? Vector3::Zero() : fall.Normalized();

    engine::Ref<engine::GameObject> asteroid;
    if (m_AsteroidPrefab)
        asteroid = engine::Instantiate(m_AsteroidPrefab.Get(), start, engine::Quaternion::Identity(), GetTransform());
    float t = 0.0f;
    while (t < 1.0f) {
        t += m_AsteroidDuration > 0.0f ? engine::Time::DeltaTime() / m_AsteroidDuration : 1.0f;
        if (asteroid) {
            asteroid->GetTransform()->SetPosition(Vector3::Lerp(start, end, Mathf::Clamp01(t)));
            if (fall != Vector3::Zero())
                asteroid->GetTransform()->SetRotation(engine::Quaternion::LookRotation(fall, Vector3::Up()));
        }
        // Leaves without waiting another frame, so the ring appears in the same frame as the
        // impact.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    if (asteroid) engine::Object::Destroy(asteroid.Get());

    // The new ring bursts out of the impact.
    m_Currencies.clear();
    std::vector<Vector3> targets;
    if (m_Count > 0) {
        const float ringStart = engine::Random::Range(0.0f, 360.0f);
        for (int32_t i = 0; i < m_Count; ++i) {
            const Vector3 target = RingPoint(ringStart + static_cast<float>(i) * 360.0f / static_cast<float>(m_Count));
            // SpawnItem appends to m_Currencies only on success, and the target is added on the
            // same condition, so item i and target i stay a pair even when a spawn fails.
            if (SpawnItem(end)) targets.push_back(target);
        }
    }
    m_CollectedCount = 0;
    // The ring counts from here on, before the items have landed, so pickups during the burst are
    // included.
    m_State = State::GENERATED;

    // A copy, because the routine runs over several frames and must keep its pairing with targets
    // if m_Currencies changes.
    const std::vector<engine::Ref<Currency>> items = m_Currencies;
    t = 0.0f;
    while (true) {
        t += m_CurrencyDuration > 0.0f ? engine::Time::DeltaTime() / m_CurrencyDuration : 1.0f;
        const bool done = t >= 1.0f;
        const float k = Mathf::Clamp01(t);
        for (size_t i = 0; i < items.size() && i < targets.size(); ++i) {
            Currency* item = items[i].Get();
            // An item picked up or destroyed in flight is left alone while the others go on.
            if (!item || item->IsCollected()) continue;
            // The last step uses the target itself without the curve, so items end exactly on the
            // ring whatever value the curve ends with.
            Vector3 position = done ? targets[i] : Vector3::Lerp(end, targets[i], k);
            if (!done) position.y += m_CurrencyHeight * Mathf::Clamp01(m_CurrencyHeightCurve.Evaluate(k));
            item->GetTransform()->SetPosition(position);
        }
        if (done) break;
        co_await engine::NextFrame();
    }
}

void CurrencySpot::OnDestroy() { m_Listeners.clear(); }
