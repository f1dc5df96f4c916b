// The extractor and converter steps: both pay a machine's need set, show its resource in
// the text, and show the need lines on the machine's first revival whatever its immediacy.
#include <string>

#include "engine/Sprite.h"
#include "engine/TypeRegistration.h"
#include "gameplay/missions/GoalStep_UnlockExtractor.h"
#include "gameplay/missions/GoalStep_UnlockTransformator.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Converter.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/Revivable.h"
#include "ui/GoalView.h"

namespace {
// The inline icon's name: the resource's icon sprite, else its save key.
std::string IconName(const CurrencyData* _Resource) {
    // A null resource gives an empty name. Both callers test the resource first, so this only
    // guards other uses.
    if (!_Resource) return std::string();
    return _Resource->m_Icon ? _Resource->m_Icon->Name() : _Resource->m_SaveKey;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Extractor
// ---------------------------------------------------------------------------------------

void GoalStep_UnlockExtractor::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Extractor", m_Extractor);
}

// A need set linked directly on the step wins over the machine's own. Begin doesn't go through
// this method: it reads the extractor's own need set.
NeedCurrency* GoalStep_UnlockExtractor::GetNeedCurrency() const {
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const GenerateCurrency* extractor = m_Extractor.Get();
    return extractor ? extractor->m_NeedCurrency.Get() : nullptr;
}

// Null without an extractor, so callers must be ready for a step that has no target.
engine::Transform* GoalStep_UnlockExtractor::GetTargetTransform() const {
    GenerateCurrency* extractor = m_Extractor.Get();
    return extractor ? extractor->GetTransform() : nullptr;
}

// False as well when the extractor or its revivable part is missing, so a missing link reads as
// "not revived yet".
bool GoalStep_UnlockExtractor::IsTargetRevived() const {
    const GenerateCurrency* extractor = m_Extractor.Get();
    const Revivable* revivable = extractor ? extractor->m_Revivable.Get() : nullptr;
    return revivable && revivable->IsRevived();
}

// Shows the panel and its icon first, then either ends at once or sets up guiding, need lines and
// subscriptions, which End takes down again.
void GoalStep_UnlockExtractor::Begin() {
    GoalStep::Begin();
    ShowPanel(true);
    GenerateCurrency* extractor = m_Extractor.Get();
    if (GoalView* view = m_GoalView.Get()) {
        const CurrencyData* resource = extractor ? extractor->m_CurrencyData.Get() : nullptr;
        if (resource) view->SetWordingIcon(IconName(resource));
    }
    // No extractor, or one that already produces: there is nothing to pay. The step ends before
    // any guiding or subscription is set up, so it calls EndLogic directly instead of End, and
    // hides the needs container that would have nothing to list.
    if (!extractor || extractor->m_IsGenerating) {
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    // Reached only once the step is known to have real work left; the early exit above must stay
    // in front of it.
    StepNotInstantSkipped();
    // Marks the extractor as the current goal. End clears the mark, so the two calls go in pairs.
    extractor->SetCurrentGoal(true);
    GuideToTarget();
    NeedCurrency* need = extractor->m_NeedCurrency.Get();
    SetupNeedLines(need);
    Revivable* revivable = extractor->m_Revivable.Get();
    // Subscribed only while the machine still waits for its revival. Both event arguments are
    // ignored, so either kind of revival brings the needs up.
    if (revivable && !revivable->IsRevived())
        m_TargetRevived = revivable->onRevived.Subscribe([this](bool, bool) { ShowNeedsContainer(true); });
    // Full payment of the need set is what ends the step. The callback holds this object, hence
    // the release in both End and OnDestroy.
    if (need) m_Validated = need->onValidated.Subscribe([this] { End(); });
}

// Takes down what Begin set up and leaves EndLogic for last, so the step's lines, guiding and goal
// mark are gone before the end is announced.
void GoalStep_UnlockExtractor::End() {
    // Released first, so a second validation can't run End again.
    m_Validated.Unsubscribe();
    StopNeedLines();
    if (GenerateCurrency* extractor = m_Extractor.Get()) extractor->SetCurrentGoal(false);
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

// A step destroyed while still waiting never went through End, so its subscription is dropped here
// before the base cleans up.
void GoalStep_UnlockExtractor::OnDestroy() {
    m_Validated.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Converter
// ---------------------------------------------------------------------------------------

void GoalStep_UnlockTransformator::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Transformator", m_Transformator);
}

// Same order of choice as for the extractor: the step's own link first, then the converter's need
// set, else null.
NeedCurrency* GoalStep_UnlockTransformator::GetNeedCurrency() const {
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const Converter* converter = m_Transformator.Get();
    return converter ? converter->m_NeedCurrency.Get() : nullptr;
}

engine::Transform* GoalStep_UnlockTransformator::GetTargetTransform() const {
    Converter* converter = m_Transformator.Get();
    return converter ? converter->GetTransform() : nullptr;
}

// The converter answers for its own revival, where the extractor step has to ask a separate
// revivable part.
bool GoalStep_UnlockTransformator::IsTargetRevived() const {
    const Converter* converter = m_Transformator.Get();
    return converter && converter->IsRevived();
}

// Follows the extractor's sequence with two differences: "done" means repaired, and the converter
// gets no current-goal mark, so End has none to clear.
void GoalStep_UnlockTransformator::Begin() {
    GoalStep::Begin();
    ShowPanel(true);
    Converter* converter = m_Transformator.Get();
    if (GoalView* view = m_GoalView.Get()) {
        // The icon comes from what the output zone holds. Any missing link in converter, zone or
        // resource leaves the wording icon untouched.
        const HoldCurrencies* zone = converter ? converter->m_TargetZone.Get() : nullptr;
        const CurrencyData* resource = zone ? zone->m_CurrencyHolded.Get() : nullptr;
        if (resource) view->SetWordingIcon(IconName(resource));
    }
    // Revived and repaired are separate states: a converter that is revived but not repaired still
    // has to be paid, so only IsRepaired ends the step here.
    if (!converter || converter->IsRepaired()) {
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    GuideToTarget();
    NeedCurrency* need = converter->m_NeedCurrency.Get();
    SetupNeedLines(need);
    if (!converter->IsRevived())
        m_TargetRevived = converter->onRevived.Subscribe([this](bool, bool) { ShowNeedsContainer(true); });
    if (need) m_Validated = need->onValidated.Subscribe([this] { End(); });
}

// Mirrors Begin: payment subscription, need lines, guiding and panel lines go before the step is
// declared over.
void GoalStep_UnlockTransformator::End() {
    m_Validated.Unsubscribe();
    StopNeedLines();
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

void GoalStep_UnlockTransformator::OnDestroy() {
    m_Validated.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_UnlockExtractor)
OUTPOST_REGISTER_COMPONENT(GoalStep_UnlockTransformator)
