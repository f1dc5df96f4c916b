#include "gameplay/world/WorkerEnding.h"

#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/Revivable_Worker.h"

void WorkerEnding::Init(engine::Vector3 _SpaceshipTarget, CurrencyData* _CurrencyData) {
    m_SpaceshipTarget = _SpaceshipTarget;
    m_CurrencyData = _CurrencyData;
    m_IsWalking = true;
}

void WorkerEnding::Update() {
    if (!m_IsWalking) return;
    engine::Transform* transform = GetTransform();
    const engine::Vector3 position = transform->Position();
    const engine::Vector3 next = engine::Vector3::MoveTowards(position, m_SpaceshipTarget, m_Speed * engine::Time::DeltaTime());
    transform->SetPosition(next);
    if (engine::Vector3::Distance(next, m_SpaceshipTarget) <= 1e-3f) m_IsWalking = false;
}

OUTPOST_REGISTER_COMPONENT(WorkerEnding)
OUTPOST_REGISTER_COMPONENT(Revivable_Worker)
OUTPOST_REGISTER_COMPONENT(HUB_Worker)
