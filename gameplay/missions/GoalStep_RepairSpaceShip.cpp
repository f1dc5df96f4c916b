#include "gameplay/missions/GoalStep_RepairSpaceShip.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Localisation/LocaManager.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "ui/GoalView.h"

namespace {
// A pan of no duration would cut the camera there and back in one frame: a content error.
void CheckPanDuration(const GoalStep* _Step) {
    if (_Step->m_SkipPanCam || _Step->m_PanDuration > 0.0f) return;
    engine::ContentLog::Error("[GoalStep] " + _Step->GetGameObject()->Name() +
                              " pans with no duration: the camera cuts to its target");
}
}  // namespace

void GoalStep_RepairSpaceShip::Awake() {
    GoalStep::Awake();
    CheckPanDuration(this);
}

void GoalStep_RepairSpaceShip::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_SpaceShip", m_SpaceShip);
    _Visitor.Field("m_SpaceShipIcon", m_SpaceShipIcon);
}

NeedCurrency* GoalStep_RepairSpaceShip::GetNeedCurrency() const {
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const Revivable_SpaceShip* ship = m_SpaceShip.Get();
    return ship ? ship->m_NeedCurrency.Get() : nullptr;
}

engine::Transform* GoalStep_RepairSpaceShip::GetTargetTransform() const {
    Revivable_SpaceShip* ship = m_SpaceShip.Get();
    return ship ? ship->GetTransform() : nullptr;
}

bool GoalStep_RepairSpaceShip::IsTargetRevived() const {
    const Revivable_SpaceShip* ship = m_SpaceShip.Get();
    return ship && ship->IsRevived();
}

void GoalStep_RepairSpaceShip::Begin() {
    GoalStep::Begin();
    Revivable_SpaceShip* ship = m_SpaceShip.Get();
    EnablePlayerTutoArrow(true, ship ? ship->GetTransform() : nullptr);
    if (GoalView* view = m_GoalView.Get()) {
        view->ChangeRessourcesNeededContainerEnableState(true);
        if (!m_SpriteAtlas.empty()) view->SetSpriteAssets(m_SpriteAtlas);
        m_CurrentWording = m_LocaManager ? m_LocaManager->GetText(m_LocaKey) : m_LocaKey;
        view->SetWording(m_CurrentWording);
        view->SetWordingIcon(m_SpaceShipIcon);
        view->Show();
    }
    // Without its ship the step would wait for a take-off that never comes: a content
    // error, skipped so that the chain of missions goes on.
    if (!ship) {
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no spaceship: skipped");
        EnablePlayerTutoArrow(false, nullptr);
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    // Always played, until take-off: no instant completion.
    SetupNeedLines(ship->m_NeedCurrency.Get());
    ship->SetCurrentGoal(true);
    // The ship has its own fog-free zone: no hole of the step's.
    m_FogClearZonePrefab = engine::TemplateRef<FogClearZone>();
    GuideToTarget();
    if (GoalArrow* arrow = m_GoalArrow.Get())
        arrow->GetTransform()->SetPosition(ship->GetTransform()->Position() + engine::Vector3::Up() * c_ArrowHeight);
    if (!ship->IsRevived())
        m_TargetRevived = ship->onRevived.Subscribe([this](bool _Revive, bool) { ShowNeedsContainer(_Revive); });
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New) { OnGamePhaseChanged(_New); });
}

// Still running while the game waits to launch; the take-off ends it.
void GoalStep_RepairSpaceShip::OnGamePhaseChanged(GamePhase _New) {
    if (_New != GamePhase::LAUNCH) return;
    End();
}

void GoalStep_RepairSpaceShip::End() {
    m_PhaseChanged.Unsubscribe();
    StopNeedLines();
    if (Revivable_SpaceShip* ship = m_SpaceShip.Get()) ship->SetCurrentGoal(false);
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

void GoalStep_RepairSpaceShip::OnDestroy() {
    m_PhaseChanged.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_RepairSpaceShip)
