/*
 * Plays a two-phase sequence, a falling asteroid and then a ring of items flying outward, and
 * counts the items as they are picked. GenerateCurrency drops a running sequence and starts
 * FallAndScatter, which advances both phases by the share of time Progress returns for each frame.
 * SpawnItem subscribes to each item, and OnCollected passes the new count on to the spot's own
 * listeners. The subscriptions are kept across bursts, so items left from an earlier burst add to
 * the current count.
 */
#include "gameplay/missions/GoalCurrencySpot.h"

#include <utility>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// The world forward axis turned by `_Degrees` about the up axis.
Vector3 Heading(float _Degrees) { return engine::Quaternion::AngleAxis(_Degrees, Vector3::Up()) * Vector3::Forward(); }

}  // namespace

void GoalCurrencySpot::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_AsteroidPrefab", m_AsteroidPrefab);
    _Visitor.Field("m_AsteroidDuration", m_AsteroidDuration);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_CurrencyDuration", m_CurrencyDuration);
    _Visitor.Field("m_CurrencyHeight", m_CurrencyHeight);
    _Visitor.Field("m_CurrencyHeightCurve", m_CurrencyHeightCurve);
    _Visitor.Field("m_RadiusRange", m_RadiusRange);
    _Visitor.Field("m_Count", m_Count);
}

void GoalCurrencySpot::OnDestroy() { m_Listeners.clear(); }

void GoalCurrencySpot::GenerateCurrency() {
    // The old routine has to stop first: left running, it would reach its own impact and lay a
    // second ring.
    if (m_Sequence.IsRunning()) StopRoutine(m_Sequence);
    if (engine::GameObject* asteroid = m_Asteroid.Get()) engine::Object::Destroy(asteroid);
    m_Asteroid = nullptr;
    m_Sequence = StartRoutine(FallAndScatter());
}

void GoalCurrencySpot::OnCollected(Currency*) {
    ++m_CollectedCount;
    onCurrencyCollected.Invoke(m_CollectedCount);
}

Currency* GoalCurrencySpot::SpawnItem() {
    // m_CurrencyData is used unchecked here; FallAndScatter calls this only once it has found both
    // the data and its prefab.
    Currency* item = engine::Instantiate(m_CurrencyData->m_Prefab, GetTransform()->Position(),
                                         engine::Quaternion::Identity(), GetTransform());
    if (!item) return nullptr;
    // The listener holds a reference rather than a bare pointer, so an item picked after the spot
    // is gone finds nothing to call.
    engine::Ref<GoalCurrencySpot> self(this);
    m_Listeners.push_back(item->onCollected.Subscribe([self](Currency* _Item) {
        if (GoalCurrencySpot* spot = self.Get()) spot->OnCollected(_Item);
    }));
    m_Currencies.emplace_back(item);
    return item;
}

float GoalCurrencySpot::Progress(float _Duration) {
    // A frame of 0.02 s in a phase of 1.2 s adds 1/60; callers add this up until it reaches 1.
    if (_Duration > 0.0f) return engine::Time::DeltaTime() / _Duration;
    if (!m_DurationErrorLogged) {
        m_DurationErrorLogged = true;
        engine::ContentLog::Error("[GoalCurrencySpot] " + GetGameObject()->Name() +
                                  " has a fall or scatter duration of 0 or less: it ends at once");
    }
    return 1.0f;
}

engine::Routine GoalCurrencySpot::FallAndScatter() {
    // The fall: from high up and to one side, straight onto the spot.
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    // Both ends are taken once, so the fall and the ring keep to this point even if the spot moves
    // meanwhile.
    const Vector3 end = GetTransform()->Position();
    const Vector3 start = end + Vector3::Up() * c_AsteroidHeight + Heading(yaw) * c_AsteroidSideOffset;
    Vector3 direction = end - start;
    direction = direction.Magnitude() <= 1e-5f ? Vector3::Zero() : direction.Normalized();
    if (m_AsteroidPrefab)
        m_Asteroid = engine::Instantiate(m_AsteroidPrefab.Get(), start, engine::Quaternion::Identity(), GetTransform());
    float t = 0.0f;
    while (t < 1.0f) {
        // Time advances before the move, so the last pass puts the asteroid exactly on the spot
        // and shows it there for one frame.
        t += Progress(m_AsteroidDuration);
        if (engine::GameObject* asteroid = m_Asteroid.Get()) {
            engine::Transform* tr = asteroid->GetTransform();
            tr->SetPosition(start + (end - start) * Mathf::Clamp01(t));
            if (direction != Vector3::Zero()) tr->SetRotation(engine::Quaternion::LookRotation(direction, Vector3::Up()));
        }
        co_await engine::NextFrame();
    }

    // The impact: the asteroid bursts into a ring of items, evenly spaced from a random angle.
    if (engine::GameObject* asteroid = m_Asteroid.Get()) engine::Object::Destroy(asteroid);
    m_Asteroid = nullptr;
    m_Currencies.clear();
    m_LandingPoints.clear();
    const float a0 = engine::Random::Range(0.0f, 360.0f);
    const bool canSpawn = m_CurrencyData && m_CurrencyData->m_Prefab;
    if (!canSpawn && m_Count > 0)
        engine::Debug::LogError("[GoalCurrencySpot] " + GetGameObject()->Name() + " has no resource item to scatter");
    for (int32_t i = 0; canSpawn && i < m_Count; ++i) {
        // With five items and a0 at 30 degrees, the headings are 30, 102, 174, 246 and 318; only
        // the distance is drawn anew for each item.
        const float angle = a0 + static_cast<float>(i) * 360.0f / static_cast<float>(m_Count);
        const float distance = engine::Random::Range(m_RadiusRange.x, m_RadiusRange.y);
        // A landing point is stored only for an item that was created, which keeps both lists the
        // same length and in the same order.
        if (SpawnItem()) m_LandingPoints.push_back(end + Heading(angle) * distance);
    }
    // Nothing waits between the impact and this line, so the new ring and the count from zero
    // appear in the same frame.
    m_CollectedCount = 0;

    // The scatter: each item flies in an arc to its landing point. Items already picked
    // (flying to the astronaut) or destroyed are left alone.
    const std::vector<engine::Ref<Currency>> items = m_Currencies;
    // Local copies keep each item paired with its landing point across the frames, whatever
    // happens to the members meanwhile.
    const std::vector<Vector3> landings = m_LandingPoints;
    t = 0.0f;
    while (t < 1.0f) {
        t += Progress(m_CurrencyDuration);
        const float k = Mathf::Clamp01(t);
        // The curve's result is clamped to 0 to 1, so m_CurrencyHeight is the top of the arc.
        const float lift = m_CurrencyHeight * Mathf::Clamp01(m_CurrencyHeightCurve.Evaluate(t));
        for (size_t i = 0; i < items.size(); ++i) {
            Currency* item = items[i].Get();
            if (!item || item->IsCollected()) continue;
            item->GetTransform()->SetPosition(end + (landings[i] - end) * k + Vector3::Up() * lift);
        }
        co_await engine::NextFrame();
    }
    // The height curve need not end at zero, so the items are finally set down on their landing
    // points without any lift.
    for (size_t i = 0; i < items.size(); ++i) {
        Currency* item = items[i].Get();
        if (item && !item->IsCollected()) item->GetTransform()->SetPosition(landings[i]);
    }
}

OUTPOST_REGISTER_COMPONENT(GoalCurrencySpot)
