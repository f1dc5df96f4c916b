/*
 * Follows one extractor until its progression reaches the wanted level. Begin fills the panel,
 * skips the step if it can't be followed or is already done, then subscribes to the extractor's
 * upgrades. The level isn't cached: Level reads it again at the start and on each event, and End
 * runs once it is high enough.
 */
#include "gameplay/missions/GoalStep_UpgradeExtractor.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/world/GenerateCurrency.h"
#include "ui/GoalView.h"

void GoalStep_UpgradeExtractor::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Extractor", m_Extractor);
    _Visitor.Field("m_UpgradeLevel", m_UpgradeLevel);
}

engine::Transform* GoalStep_UpgradeExtractor::GetTargetTransform() const {
    GenerateCurrency* extractor = m_Extractor.Get();
    return extractor ? extractor->GetTransform() : nullptr;
}

int32_t GoalStep_UpgradeExtractor::Level() const {
    const GenerateCurrency* extractor = m_Extractor.Get();
    const LevelUpgradeData* data = extractor ? extractor->GetUpgradeData() : nullptr;
    // The progression is asked about this extractor's own object, since the level is kept per
    // object and not on the extractor.
    return data ? data->GetLevel(extractor->GetGameObject()) : -1;
}

void GoalStep_UpgradeExtractor::Begin() {
    GoalStep::Begin();
    ShowPanel(false);
    GenerateCurrency* extractor = m_Extractor.Get();
    if (GoalView* view = m_GoalView.Get()) {
        const CurrencyData* resource = extractor ? extractor->m_CurrencyData.Get() : nullptr;
        if (resource) view->SetWordingIcon(resource->m_SaveKey);
        // The value is set even when no resource is known, so the text still gets its level.
        view->SetWordingValue(m_UpgradeLevel);
    }
    // Without an extractor and its progression there is nothing to follow: a content error,
    // and the step is skipped rather than waiting for ever.
    if (!extractor || !extractor->GetUpgradeData()) {
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no extractor progression: skipped");
        EndLogic();
        return;
    }
    // Level can't be -1 for want of a progression here: the check above has already ended the step
    // in that case.
    if (Level() >= m_UpgradeLevel) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_Upgrade = extractor->onUpgrade.Subscribe([this] { OnUpgrade(); });
    GuideToTarget();
}

// Some paths raise the event before the level moves: only a level high enough ends the step.
void GoalStep_UpgradeExtractor::OnUpgrade() {
    // With a target of 3, an event that arrives while the level still reads 2 is ignored; a later
    // one that reads 3 or more ends the step.
    if (Level() < m_UpgradeLevel) return;
    End();
}

void GoalStep_UpgradeExtractor::End() {
    m_Upgrade.Unsubscribe();
    StopGuiding();
    EndLogic();
}

// Covers a step destroyed while still waiting for its level.
void GoalStep_UpgradeExtractor::OnDestroy() {
    m_Upgrade.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_UpgradeExtractor)
