/*
 * Runs a rescue: the player pays a bubble's need set, and the step ends once the worker is revived
 * for good. Begin fills the panel, leaves early if there is nothing to do, then sets up the need
 * lines, the arrow and the subscriptions. The camera tour is a chain of three pans, each started
 * by the callback of the one before: player to pointing spot, spot to bubble, bubble to player.
 * Payment only hides the lines; the worker's onRevived event is what leads to End.
 */
#include "gameplay/missions/GoalStep_SaveAstronaut.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_Worker.h"
#include "ui/GoalView.h"

namespace {
// A pan of no duration would cut the camera there and back in one frame: a content error.
void CheckPanDuration(const GoalStep* _Step) {
    // A duration of 0 passes when the pan is skipped and is logged when it is not.
    if (_Step->m_SkipPanCam || _Step->m_PanDuration > 0.0f) return;
    engine::ContentLog::Error("[GoalStep] " + _Step->GetGameObject()->Name() +
                              " pans with no duration: the camera cuts to its target");
}
}  // namespace

void GoalStep_SaveAstronaut::Awake() {
    GoalStep::Awake();
    CheckPanDuration(this);
}

void GoalStep_SaveAstronaut::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Astronauts", m_Astronauts);
    _Visitor.Field("m_BubbleSpot", m_BubbleSpot);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_PointingSpot", m_PointingSpot);
}

NeedCurrency* GoalStep_SaveAstronaut::GetNeedCurrency() const {
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const BubbleSpot* spot = m_BubbleSpot.Get();
    return spot ? spot->GetNeedCurrency() : nullptr;
}

engine::Transform* GoalStep_SaveAstronaut::GetTargetTransform() const {
    BubbleSpot* spot = m_BubbleSpot.Get();
    return spot ? spot->GetTransform() : nullptr;
}

bool GoalStep_SaveAstronaut::IsTargetRevived() const {
    const BubbleSpot* spot = m_BubbleSpot.Get();
    return spot && spot->IsRevived();
}

engine::Transform* GoalStep_SaveAstronaut::PointingSpot() const {
    // The designer's spot comes first, then the worker; with neither the result is null and
    // PlayRescueCamera does not start.
    if (m_PointingSpot) return m_PointingSpot.Get();
    Revivable_Worker* worker = m_Astronauts.Get();
    return worker ? worker->GetTransform() : nullptr;
}

void GoalStep_SaveAstronaut::Begin() {
    GoalStep::Begin();
    if (GoalView* view = m_GoalView.Get()) {
        // Shown for now: the early exit below hides it again, and SetupNeedLines decides for a
        // step that goes on.
        view->ChangeRessourcesNeededContainerEnableState(true);
        if (!m_SpriteAtlas.empty()) view->SetSpriteAssets(m_SpriteAtlas);
        // Without a localisation manager the key itself becomes the text.
        m_CurrentWording = m_LocaManager ? m_LocaManager->GetText(m_LocaKey) : m_LocaKey;
        view->SetWording(m_CurrentWording);
        view->SetWordingIcon(m_Icon);
        view->Show();
    }
    Revivable_Worker* worker = m_Astronauts.Get();
    BubbleSpot* spot = m_BubbleSpot.Get();
    // Nothing to rescue or nothing to rescue it with: a content error, skipped so that the
    // chain of missions goes on.
    if (!worker || (!spot && !worker->IsRevived())) {
        // A missing worker is named first, whether or not there is a bubble; "bubble" is reported
        // only for a worker who still needs one.
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no " +
                                  (worker ? "bubble" : "worker") + " to rescue with: skipped");
    }
    // Also takes the worker who is already revived, with or without a bubble: that step completes
    // with no error logged. Nothing is subscribed yet, so End is not needed.
    if (!worker || !spot || worker->IsRevived()) {
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    EnablePlayerTutoArrow(true, spot->GetTransform());
    NeedCurrency* need = spot->GetNeedCurrency();
    // Stores the set as well, so GetNeedCurrency returns it from here on.
    SetupNeedLines(need);
    // The arrow over the bubble; no fog hole. The pans are this kind's own.
    if (m_GoalArrowPrefab)
        m_GoalArrow = engine::Instantiate(m_GoalArrowPrefab, spot->GetTransform()->Position(), engine::Quaternion::Identity());
    PlayRescueCamera(false);
    if (!spot->IsRevived())
        m_TargetRevived = spot->onRevived.Subscribe([this](bool _Revive, bool) { ShowNeedsContainer(_Revive); });
    // A bubble without a need set has no payment to wait for; the worker's revival still ends the
    // step.
    if (need) m_Validated = need->onValidated.Subscribe([this] { BubbleNeedValidated(); });
    // The event's arguments are dropped because OnSaveAstronaut asks the worker itself.
    m_WorkerRevived = worker->onRevived.Subscribe([this](bool, bool) { OnSaveAstronaut(); });
    if (GoalView* view = m_GoalView.Get())
        m_RescueReplay = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayRescueCamera(_Replay); });
}

void GoalStep_SaveAstronaut::PlayRescueCamera(bool _Replay) {
    if (m_SkipPanCam) return;
    Player* player = m_Player.Get();
    engine::Transform* spot = PointingSpot();
    // All the ends of the tour are checked before the first pan, including the bubble that only
    // the second pan goes to.
    if (!player || !spot || !GetTargetTransform()) return;
    // Reset for each tour, replays included; PanBack sets it once the bubble has been shown.
    m_HasShownBubble = false;
    // A replay drops only this first start delay; the two later pans keep m_PanStartDelay. The
    // callback holds a Ref rather than this, so a step destroyed during the pan ends the chain
    // instead of being called.
    PlayPanCamera(player->GetTransform(), spot, _Replay ? 0.0f : m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [self = engine::Ref<GoalStep_SaveAstronaut>(this)] {
                      if (GoalStep_SaveAstronaut* step = self.Get()) step->PanToBubble();
                  });
}

void GoalStep_SaveAstronaut::PanToBubble() {
    // Starts where the first pan stopped, so the camera moves on without a jump as long as the
    // pointing spot stays put.
    PlayPanCamera(PointingSpot(), GetTargetTransform(), m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [self = engine::Ref<GoalStep_SaveAstronaut>(this)] {
                      if (GoalStep_SaveAstronaut* step = self.Get()) step->PanBack();
                  });
}

void GoalStep_SaveAstronaut::PanBack() {
    m_HasShownBubble = true;
    Player* player = m_Player.Get();
    if (!player) {
        // With no player to return to, the tour is closed here, as the last callback would have
        // done.
        EndCamera();
        return;
    }
    PlayPanCamera(GetTargetTransform(), player->GetTransform(), m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [self = engine::Ref<GoalStep_SaveAstronaut>(this)] {
                      if (GoalStep_SaveAstronaut* step = self.Get()) step->EndCamera();
                  });
}

// Paid: the lines go; the step still waits for the worker, freed as the bubble grows.
void GoalStep_SaveAstronaut::BubbleNeedValidated() {
    // The worker's subscription is kept, since his revival is still to come.
    m_Validated.Unsubscribe();
    if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
}

// The astronaut's own circle passing over a worker revives it only for a while: only a
// worker revived for good is saved.
void GoalStep_SaveAstronaut::OnSaveAstronaut() {
    const Revivable_Worker* worker = m_Astronauts.Get();
    if (!worker || !worker->IsRevived()) return;
    End();
}

void GoalStep_SaveAstronaut::End() {
    // Unsubscribed before EndLogic, so a further revival cannot end the step twice and a replay
    // request cannot start the tour again.
    m_WorkerRevived.Unsubscribe();
    m_Validated.Unsubscribe();
    m_RescueReplay.Unsubscribe();
    StopNeedLines();
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

void GoalStep_SaveAstronaut::OnDestroy() {
    // Repeats the cleanup of End for a step destroyed while still running; the base call handles
    // the need line subscriptions.
    m_WorkerRevived.Unsubscribe();
    m_Validated.Unsubscribe();
    m_RescueReplay.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_SaveAstronaut)
