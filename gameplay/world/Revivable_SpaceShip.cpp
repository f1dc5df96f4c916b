/*
 * Adds the launch to a repairable element. Validate completes the repair and runs the launch
 * check, and a failed check turns the ship into a trigger so that OnEnter can retry. The phase
 * listener starts the takeoff at LAUNCH, and at GAME makes a repaired ship a trigger.
 */
#include "gameplay/world/Revivable_SpaceShip.h"

#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/world/FogClearZone.h"
#include "gameplay/world/SpaceshipLaunch.h"

void Revivable_SpaceShip::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_TakeoffAnimator", m_TakeoffAnimator);
    _Visitor.Field("m_TakeoffDuration", m_TakeoffDuration);
    _Visitor.Field("m_TakeoffHeight", m_TakeoffHeight);
    _Visitor.Field("m_TakeoffCurve", m_TakeoffCurve);
    _Visitor.Field("m_GroundEffect", m_GroundEffect);
    _Visitor.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _Visitor.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _Visitor.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
}

void Revivable_SpaceShip::Awake() {
    Revivable_Repairable::Awake();
    if (m_FogClearZonePrefab) {
        Level* level = SingletonMB<Level>::Instance();
        const engine::Vector3 at = GetTransform()->Position();
        // The zone is centred under the ship at height zero, whatever the ship's own height.
        const engine::Vector3 centre(at.x, 0.0f, at.z);
        engine::Transform* parent = level ? level->GetTransform() : nullptr;
        if (FogClearZone* zone = engine::Instantiate(m_FogClearZonePrefab, centre, engine::Quaternion::Identity(), parent)) {
            zone->Init(centre, m_FogClearZoneRadius, m_FogClearZoneThickness);
            m_FogClearZone = zone;
        }
    }
    // The event is static and outlives this ship, so OnDestroy has to unsubscribe.
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void Revivable_SpaceShip::OnDestroy() {
    Revivable_Repairable::OnDestroy();
    m_PhaseListener.Unsubscribe();
}

void Revivable_SpaceShip::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    // The handle check keeps a repeated LAUNCH from starting a second takeoff on the same ship.
    if (_New == GamePhase::LAUNCH && !m_Takeoff) {
        SpaceshipLaunch::Takeoff takeoff{m_TakeoffAnimator, m_TakeoffDuration, m_TakeoffHeight, m_TakeoffCurve,
                                         m_GroundEffect};
        m_Takeoff = StartRoutine(SpaceshipLaunch::Run(engine::Ref<engine::Transform>(GetTransform()), takeoff));
    } else if (_New == GamePhase::GAME && m_IsRepaired) {
        SpaceshipLaunch::MakeTrigger(GetGameObject());
    }
}

bool Revivable_SpaceShip::CheckValidation() { return SpaceshipLaunch::Check(m_IsRepaired); }

void Revivable_SpaceShip::Validate() {
    // The base runs first because it sets m_IsRepaired, which the launch check passes on.
    Revivable_Repairable::Validate();
    if (!CheckValidation()) SpaceshipLaunch::MakeTrigger(GetGameObject());
}

// Walking into a repaired ship retries the launch.
void Revivable_SpaceShip::OnEnter(int32_t _Index) {
    // The base call keeps the countdown widget working while the repair is pending; the launch is
    // tried only once it is done.
    Revivable_Repairable::OnEnter(_Index);
    if (m_IsRepaired) CheckValidation();
}

OUTPOST_REGISTER_COMPONENT(Revivable_SpaceShip)
