#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class Currency;
class CurrencyData;

// The spot an asteroid mission drops its resources on: an asteroid falls from the sky onto
// it, bursts, and a ring of resource items flies out around it. The spot counts the items
// picked since the last burst. Nothing of it is saved.
class GoalCurrencySpot : public engine::Behaviour {
public:
    // Where the asteroid starts: this high above the spot and this far to its side.
    static constexpr float c_AsteroidHeight = 20.0f;
    static constexpr float c_AsteroidSideOffset = 5.0f;

    // The number of items picked since the last burst.
    engine::Event<int32_t> onCurrencyCollected;

    // Designer-set.
    engine::TemplateRef<engine::GameObject> m_AsteroidPrefab;
    float m_AsteroidDuration = 1.2f;
    engine::Ref<CurrencyData> m_CurrencyData;
    float m_CurrencyDuration = 0.6f;
    float m_CurrencyHeight = 2.0f;
    engine::AnimationCurve m_CurrencyHeightCurve;
    engine::Vector2 m_RadiusRange{1.5f, 3.0f};
    int32_t m_Count = 5;

    // Run time: the items of the last burst, and how many were picked since.
    std::vector<engine::Ref<Currency>> m_Currencies;
    int32_t m_CollectedCount = 0;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void OnDestroy() override;

    // Starts the fall and the burst. A fall still running is dropped with its asteroid; the
    // items already spread stay in the world and still count when picked.
    void GenerateCurrency();
    void OnCollected(Currency* _Item);

    bool IsRunning() const { return m_Sequence.IsRunning(); }
    // The falling asteroid, none before the fall and after the impact.
    engine::GameObject* GetAsteroid() const { return m_Asteroid.Get(); }
    // Where the items of the last burst land, in the order of m_Currencies.
    const std::vector<engine::Vector3>& GetLandingPoints() const { return m_LandingPoints; }

private:
    engine::Routine FallAndScatter();
    // One item of the spot's resource at the spot, followed until picked.
    Currency* SpawnItem();
    // A duration of 0 or less is a content error: the phase ends at once (logged once).
    float Progress(float _Duration);

    engine::Ref<engine::GameObject> m_Asteroid;
    std::vector<engine::Vector3> m_LandingPoints;
    std::vector<engine::Subscription> m_Listeners;
    engine::RoutineHandle m_Sequence;
    bool m_DurationErrorLogged = false;
};
