/*
 * Waits until a chosen upgrade reaches a level at the desk. Begin ends at once if the level is
 * already there; otherwise it points the player to the desk and listens for upgrades, and
 * OnUpgrade lets the first sufficient one through to End. The m_IsFiltering flag remembers whether
 * this step narrowed the desk, so End restores only what Begin changed.
 */
#include "gameplay/missions/GoalStep_UpgradeCharacter.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "ui/GoalView.h"
#include "ui/Views/DeskView.h"

void GoalStep_UpgradeCharacter::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_DeskTr", m_DeskTr);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeLevel", m_UpgradeLevel);
}

void GoalStep_UpgradeCharacter::Awake() {
    GoalStep::Awake();
    m_DeskManager = SingletonMB<DeskManager>::Instance();
    m_DeskView = SingletonMB<DeskView>::Instance();
}

void GoalStep_UpgradeCharacter::Begin() {
    GoalStep::Begin();
    UpgradeData* upgrade = m_UpgradeData.Get();
    ShowPanel(false);
    if (GoalView* view = m_GoalView.Get(); view && upgrade) view->SetWordingIcon(upgrade->m_SaveKey);
    // With m_UpgradeLevel at 2, level 1 waits while level 2 or 3 ends here, before the desk is
    // touched.
    if (!upgrade || upgrade->GetLevel() >= m_UpgradeLevel) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    // Cleared before guiding starts, so this step opens no fog hole.
    m_FogClearZonePrefab = {};
    // Awake may have run before these singletons existed, so a missing one is looked up again.
    if (!m_DeskManager) m_DeskManager = SingletonMB<DeskManager>::Instance();
    if (!m_DeskView) m_DeskView = SingletonMB<DeskView>::Instance();
    DeskManager* desk = m_DeskManager.Get();
    if (desk && m_IsTuto) {
        desk->FilterUpgrade(upgrade);
        m_IsFiltering = true;
    }
    if (DeskView* deskView = m_DeskView.Get()) deskView->EnableUpgradeArrow(true, upgrade);
    if (desk)
        m_Upgraded = desk->onUpgrade.Subscribe(
            [this](UpgradeData* _Data, int32_t _Level, float, bool) { OnUpgrade(_Data, _Level); });
    GuideToTarget();
}

void GoalStep_UpgradeCharacter::OnUpgrade(UpgradeData* _Data, int32_t _Level) {
    // The desk reports every upgrade; others, and levels still too low, leave the step waiting.
    if (_Data != m_UpgradeData.Get() || _Level < m_UpgradeLevel) return;
    End();
}

void GoalStep_UpgradeCharacter::End() {
    m_Upgraded.Unsubscribe();
    StopGuiding();
    // The flag is lowered before the desk's upgrades are set up again, so the restore happens
    // once.
    if (m_IsFiltering) {
        m_IsFiltering = false;
        if (DeskManager* desk = m_DeskManager.Get()) desk->InitUpgrades();
    }
    if (DeskView* deskView = m_DeskView.Get()) deskView->EnableUpgradeArrow(false, nullptr);
    EndLogic();
}

void GoalStep_UpgradeCharacter::OnDestroy() {
    m_Upgraded.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_UpgradeCharacter)
