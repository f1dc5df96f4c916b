#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class CircleManager;
class Currency;
class CurrencyData;

// An asteroid drop spot outside the bubbles: it lays a ring of resource items around
// itself, waits once all but one are collected, then an asteroid falls on it and a new
// ring spreads out, for as long as no circle covers it. Nothing of it is saved.
class CurrencySpot : public engine::Behaviour {
public:
    enum class State { NOTHING = 0, WAITING = 1, GENERATING = 2, GENERATED = 3 };

    // Where the asteroid starts: this high above the spot and this far to its side.
    static constexpr float c_AsteroidHeight = 20.0f;
    static constexpr float c_AsteroidSideOffset = 5.0f;

    // Designer-set.
    engine::TemplateRef<engine::GameObject> m_AsteroidPrefab;
    engine::Ref<CurrencyData> m_CurrencyData;
    float m_AsteroidDuration = 1.0f;
    float m_CurrencyDuration = 0.6f;
    float m_CurrencyHeight = 2.0f;
    engine::AnimationCurve m_CurrencyHeightCurve;
    engine::Vector2 m_RadiusRange{1.5f, 3.0f};
    float m_WaitingDuration = 20.0f;
    int32_t m_Count = 5;

    // Run time.
    engine::Ref<CircleManager> m_CircleManager;
    State m_State = State::NOTHING;
    std::vector<engine::Ref<Currency>> m_Currencies;
    float m_Time = 0.0f;
    int32_t m_CollectedCount = 0;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    State GetState() const { return m_State; }
    int32_t GetCollectedCount() const { return m_CollectedCount; }

private:
    bool IsInsideCircle() const;
    // A point of the ring: angle in degrees about the vertical axis from the forward axis.
    engine::Vector3 RingPoint(float _AngleDegrees) const;
    Currency* SpawnItem(engine::Vector3 _Position);
    void LayOutRing();
    void OnCurrencyCollected(Currency* _Currency);
    engine::Routine DropRoutine();

    std::vector<engine::Subscription> m_Listeners;
};
