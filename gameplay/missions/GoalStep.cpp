/*
 * Runs a mission step from its begin conditions to its reward, and guides the player to its
 * target. CheckBegin waits for the conditions and calls Begin, which raises onStepStarted;
 * EndLogic leads through an optional panel animation to OnValidationDone, and onStepEnded follows
 * at once or after the reward is given. m_IsStarted lets only the first end through. Guidance runs
 * beside this: GuideToTarget sets up arrows, fog hole and camera pan, and StopGuiding removes the
 * arrows and the hole. A pan requested while the desk view is open waits until that view closes.
 */
#include "gameplay/missions/GoalStep.h"

#include <utility>

#include "framework/Flow/ScenePorts.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalCondition.h"
#include "gameplay/missions/GoalReward.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/FogClearZone.h"
#include "monetisation/Bonus/BonusData.h"
#include "ui/GoalView.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"

// This constant exists for its initialiser, which declares the port by name during static
// initialisation. The lambda looks at the port when it is called, not here, so the port may be
// filled later.
[[maybe_unused]] static const bool s_PortsDeclared = ScenePorts::Declare(
    "GoalStep::s_Ports.SetTutoDone", [] { return static_cast<bool>(GoalStep::s_Ports.SetTutoDone); });

void GoalStep::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BeginConditions", m_BeginConditions);
    _Visitor.Field("m_IsTuto", m_IsTuto);
    _Visitor.Field("m_Reward", m_Reward);
    _Visitor.Field("m_LocaKey", m_LocaKey);
    _Visitor.Field("m_GoalArrowPrefab", m_GoalArrowPrefab);
    _Visitor.Field("m_SpriteAtlas", m_SpriteAtlas);
    _Visitor.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _Visitor.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _Visitor.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
    _Visitor.Field("m_SkipPanCam", m_SkipPanCam);
    _Visitor.Field("m_PanStartDelay", m_PanStartDelay);
    _Visitor.Field("m_PanEndDelay", m_PanEndDelay);
    _Visitor.Field("m_PanDuration", m_PanDuration);
}

void GoalStep::CacheManagers() {
    // Only empty references are looked up. CheckBegin and Begin call this again, so a manager that
    // did not exist yet at Awake is still found.
    if (!m_MainCamera) m_MainCamera = SingletonMB<MainCamera>::Instance();
    if (!m_GoalView) m_GoalView = SingletonMB<GoalView>::Instance();
    if (!m_SaveManager) m_SaveManager = SingletonMB<SaveManager>::Instance();
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    if (!m_LocaManager) m_LocaManager = SingletonMB<LocaManager>::Instance();
    if (!m_ProgressionView) m_ProgressionView = SingletonMB<ProgressionView>::Instance();
}

void GoalStep::Awake() {
    CacheManagers();
    m_DeskShown = View<DeskView>::OnShow.Subscribe([this] { OnDeskShown(); });
    m_DeskHidden = View<DeskView>::OnHide.Subscribe([this] { OnDeskHidden(); });
}

void GoalStep::OnDestroy() {
    // The listeners capture a bare this, so they must not outlive the step.
    m_DeskShown.Unsubscribe();
    m_DeskHidden.Unsubscribe();
    m_Replay.Unsubscribe();
    m_ConditionSubscriptions.clear();
}

bool GoalStep::IsReached() const {
    // A const method cannot fill the cached reference, so it looks the manager up itself when none
    // is cached.
    SaveManager* save = m_SaveManager ? m_SaveManager.Get() : SingletonMB<SaveManager>::Instance();
    // The save is asked by the object's name: renaming the object in the scene makes the step ask
    // for a different entry. Without a save manager the step counts as not reached.
    return save && save->IsGoalReached(GetGameObject()->Name());
}

// ---------------------------------------------------------------------------------------
// Begin, end, validation and reward
// ---------------------------------------------------------------------------------------

void GoalStep::CheckBegin() {
    CacheManagers();
    // Drops what an earlier check listened to, so the indices used below start from zero again.
    m_ConditionSubscriptions.clear();
    if (m_BeginConditions.empty()) {
        Begin();
        return;
    }
    m_ValidatedConditionCount = 0;
    // An empty entry is a scene error: it is logged and passed over, so that the step still
    // begins once the conditions that are there validate.
    std::vector<GoalCondition*> conditions;
    for (const engine::Ref<GoalCondition>& condition : m_BeginConditions) {
        if (GoalCondition* c = condition.Get())
            conditions.push_back(c);
        else
            engine::Debug::LogError("[GoalStep] " + GetGameObject()->Name() + " has an empty begin condition");
    }
    // The total is fixed before any condition is asked. With two conditions of which the first
    // validates at once, the count stands at 1 of 2 and Begin waits for the second; it therefore
    // cannot come before the last condition has been asked.
    m_ConditionCount = static_cast<int32_t>(conditions.size());
    if (conditions.empty()) {
        Begin();
        return;
    }
    m_ConditionSubscriptions.reserve(conditions.size());
    // Each condition is listened to before it is asked, since it may validate at once.
    for (size_t i = 0; i < conditions.size(); ++i) {
        m_ConditionSubscriptions.push_back(
            conditions[i]->onConditionValidated.Subscribe([this, i](GoalCondition*) { OnConditionValidated(i); }));
        conditions[i]->CheckBegin();
    }
}

void GoalStep::OnConditionValidated(size_t _Index) {
    // An inactive subscription marks a condition already counted, so one that validates twice
    // cannot stand in for another that has not.
    if (_Index >= m_ConditionSubscriptions.size() || !m_ConditionSubscriptions[_Index].Active()) return;
    m_ConditionSubscriptions[_Index].Unsubscribe();
    ++m_ValidatedConditionCount;
    if (m_ValidatedConditionCount == m_ConditionCount) Begin();
}

void GoalStep::Begin() {
    CacheManagers();
    m_IsStarted = true;
    if (Player* player = m_Player.Get()) player->ResetTouchGoalTimer();
    SaveManager* save = m_SaveManager.Get();
    // The first step of the game that is not a tutorial step ends the tutorial.
    if (!m_IsTuto && save && !save->IsTutoDone()) {
        // The port, when filled, takes the place of the direct write to the save; the two are
        // never both used.
        if (s_Ports.SetTutoDone)
            s_Ports.SetTutoDone();
        else
            save->SetTutoDone(true);
    }
    if (DVR::REWARD_MISSION_COMPLETED()) {
        if (GoalView* view = m_GoalView.Get()) {
            GoalReward* reward = m_Reward.Get();
            // With no reward the container is hidden, and neither cast below matches, since a
            // dynamic_cast of null gives null.
            view->EnableRewardContainer(reward != nullptr);
            if (auto* resources = dynamic_cast<GoalReward_Resources*>(reward)) {
                view->SetRewardCount(resources->m_Amount);
                view->SetRewardIcon(resources->m_ResourceReward ? resources->m_ResourceReward->m_Icon.Get() : nullptr);
            } else if (auto* bonus = dynamic_cast<GoalReward_Bonus*>(reward)) {
                // A bonus has no amount, so a count left by an earlier step must not stay on the
                // panel.
                view->DisableRewardCount();
                view->SetRewardIcon(bonus->m_Bonus ? bonus->m_Bonus->m_Icon.Get() : nullptr);
            }
        }
    }
    // Raised last, so listeners find the step started and the panel's reward already set.
    onStepStarted.Invoke(this);
}

void GoalStep::EndLogic() {
    if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
    // ValidateStep makes its own check of m_IsStarted and plays the panel's animation; the other
    // way goes straight to OnValidationDone.
    if (DVR::PULSING_VFX_MISSIONS_UI()) {
        ValidateStep();
        return;
    }
    // Validated once: an objective event that fires twice ends the step once.
    if (!m_IsStarted) return;
    m_IsStarted = false;
    if (Player* player = m_Player.Get()) player->ResetTouchGoalTimer();
    OnValidationDone();
}

void GoalStep::ValidateStep() {
    if (!m_IsStarted) return;
    // Cleared before the animation rather than after it, so an objective event that fires while it
    // plays is ignored.
    m_IsStarted = false;
    if (Player* player = m_Player.Get()) player->ResetTouchGoalTimer();
    GoalView* view = m_GoalView.Get();
    if (!view) {
        OnValidationDone();
        return;
    }
    // The callback may come after the step has been destroyed, so it holds a reference and checks
    // it.
    engine::Ref<GoalStep> self(this);
    view->PlayValidation([self] {
        if (GoalStep* step = self.Get()) step->OnValidationDone();
    });
}

void GoalStep::OnValidationDone() {
    GoalView* view = m_GoalView.Get();
    // There are three ways out: wait for a claim, give the reward now, or end without one. If
    // claiming is on but there is no panel to tap, the reward is given now.
    if (DVR::REWARD_MISSION_COMPLETED() && m_Reward) {
        if (DVR::CLAIM_REWARD_ON_OFF() && view) {
            // The player's tap on the panel claims it (GiveReward on the level's current step).
            view->ActivateRewardPanel(true);
            // onStepEnded is not raised here: the step stays unfinished until GiveReward is
            // called.
            return;
        }
        GiveReward();
        return;
    }
    if (view) view->Hide();
    onStepEnded.Invoke(this);
}

void GoalStep::GiveReward() {
    if (GoalReward* reward = m_Reward.Get()) reward->GiveReward();
    if (GoalView* view = m_GoalView.Get()) {
        view->Hide();
        view->ActivateRewardPanel(false);
    }
    // Raised even when there was no reward to give, so the step still ends.
    onStepEnded.Invoke(this);
}

// ---------------------------------------------------------------------------------------
// Camera pans, arrows and fog holes
// ---------------------------------------------------------------------------------------

void GoalStep::PlayPanCamera(engine::Transform* _Origin, engine::Transform* _Target, float _StartDelay,
                             float _EndDelay, float _Duration, Callback _OnEnded) {
    // One pan is kept while the desk is open: a newer request overwrites the older one, whose end
    // callback is then dropped.
    if (m_IsDeskOpened) {
        m_IsPendingPanCam = true;
        m_PendingPanCamOrigin = _Origin;
        m_PendingPanCamTarget = _Target;
        m_PendingPanStartDelay = _StartDelay;
        m_PendingPanEndDelay = _EndDelay;
        m_PendingPanDuration = _Duration;
        m_PendingPanOnEndedAction = std::move(_OnEnded);
        return;
    }
    StartPan(_Origin, _Target, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded));
}

void GoalStep::StartPan(engine::Transform* _Origin, engine::Transform* _Target, float _StartDelay, float _EndDelay,
                        float _Duration, Callback _OnEnded) {
    // Replay stays off through the way there and the way back; EndCamera turns it on again.
    if (GoalView* view = m_GoalView.Get()) view->CanReplayPanCam(false);
    MainCamera* camera = m_MainCamera.Get();
    // Raised before the camera is checked, so listeners hear of a transition even when nothing
    // moves. Each pan raises it, so a round trip does so twice.
    onStepTransition.Invoke(this, true);
    if (!camera) {
        // No camera to move: the pan is over at once.
        if (_OnEnded) _OnEnded();
        return;
    }
    camera->PlayPan(_Origin, _Target, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded));
}

void GoalStep::OnDeskHidden() {
    m_IsDeskOpened = false;
    if (!m_IsStarted || !m_IsPendingPanCam) return;
    m_IsPendingPanCam = false;
    // The flag and the callback are taken out before the pan starts: without a camera its end runs
    // inside StartPan and may already request the pan back.
    Callback onEnded = std::move(m_PendingPanOnEndedAction);
    m_PendingPanOnEndedAction = nullptr;
    StartPan(m_PendingPanCamOrigin.Get(), m_PendingPanCamTarget.Get(), m_PendingPanStartDelay, m_PendingPanEndDelay,
             m_PendingPanDuration, std::move(onEnded));
}

void GoalStep::EnablePlayerTutoArrow(bool _Enable, engine::Transform* _Target) {
    // For a step outside the tutorial, or with the switch off, both enabling and disabling do
    // nothing.
    if (!m_IsTuto || !DVR::ARROW_CHARACTER_TUTOMISSIONS()) return;
    if (Player* player = m_Player.Get()) player->EnableTutoArrow(_Enable, _Target);
}

void GoalStep::CreateFogClearZone(const engine::TemplateRef<FogClearZone>& _Template, engine::Vector3 _Position,
                                  float _Radius, float _Thickness) {
    if (!_Template) return;
    FogClearZone* zone = engine::Instantiate(_Template, _Position, engine::Quaternion::Identity());
    // The step remembers a single zone, so an earlier one has to go through DestroyFogClearZone
    // before another is made.
    m_FogClearZone = zone;
    if (zone) zone->Init(_Position, _Radius, _Thickness);
}

void GoalStep::DestroyFogClearZone() {
    if (FogClearZone* zone = m_FogClearZone.Get()) engine::Object::Destroy(zone->GetGameObject());
    m_FogClearZone = nullptr;
}

// ---------------------------------------------------------------------------------------
// The kind template
// ---------------------------------------------------------------------------------------

void GoalStep::ShowPanel(bool _ResourcesContainer) {
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    view->ChangeRessourcesNeededContainerEnableState(_ResourcesContainer);
    // Without a localisation manager the key itself is shown as the wording.
    m_CurrentWording = m_LocaManager ? m_LocaManager->GetText(m_LocaKey) : m_LocaKey;
    view->SetWording(m_CurrentWording);
    // An empty atlas name leaves the panel's sprite assets as they are.
    if (!m_SpriteAtlas.empty()) view->SetSpriteAssets(m_SpriteAtlas);
    // Shown last, so the panel appears with its new content.
    view->Show();
}

void GoalStep::GuideToTarget() {
    engine::Transform* target = GetTargetTransform();
    EnablePlayerTutoArrow(true, target);
    // The arrow and the fog hole are placed where the target stands now, with no parent, so they
    // do not follow a target that moves.
    if (target && m_GoalArrowPrefab)
        m_GoalArrow = engine::Instantiate(m_GoalArrowPrefab, target->Position(), engine::Quaternion::Identity());
    if (target && m_FogClearZonePrefab)
        CreateFogClearZone(m_FogClearZonePrefab, target->Position(), m_FogClearZoneRadius, m_FogClearZoneThickness);
    PlayCamera(false);
    // The replay is listened to only after the first pan has been requested. The subscription
    // holds a bare this and ends in StopGuiding or OnDestroy.
    if (GoalView* view = m_GoalView.Get())
        m_Replay = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayCamera(_Replay); });
}

void GoalStep::StopGuiding() {
    EnablePlayerTutoArrow(false, nullptr);
    // The references are emptied after use, so a second call finds nothing left to destroy. A pan
    // already under way is not stopped here.
    if (GoalArrow* arrow = m_GoalArrow.Get()) engine::Object::Destroy(arrow->GetGameObject());
    m_GoalArrow = nullptr;
    m_Replay.Unsubscribe();
    DestroyFogClearZone();
}

void GoalStep::PlayCamera(bool _Replay) {
    if (m_SkipPanCam) return;
    engine::Transform* target = GetTargetTransform();
    Player* player = m_Player.Get();
    // When no pan is requested, its callbacks do not run either, so EndCamera and OnEndTransition
    // are not reached from here.
    if (!target || !player) return;
    // A replay leaves at once, while the first showing waits m_PanStartDelay. When this pan ends,
    // OnPanCameraDone requests the way back.
    PlayPanCamera(player->GetTransform(), target, _Replay ? 0.0f : m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [self = engine::Ref<GoalStep>(this)] {
                      if (GoalStep* step = self.Get()) step->OnPanCameraDone();
                  });
}

// The way back always waits the start delay, a replay too.
void GoalStep::OnPanCameraDone() {
    // Target and player are fetched again, since either may have gone while the camera was
    // travelling.
    engine::Transform* target = GetTargetTransform();
    Player* player = m_Player.Get();
    if (!player) {
        // With no player to return to, the transition ends here, so that replay is not left
        // switched off.
        EndCamera();
        return;
    }
    PlayPanCamera(target, player->GetTransform(), m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [self = engine::Ref<GoalStep>(this)] {
                      if (GoalStep* step = self.Get()) step->EndCamera();
                  });
}

void GoalStep::EndCamera() {
    // Replay is allowed again before OnEndTransition, so that call finds the panel ready for the
    // next request.
    if (GoalView* view = m_GoalView.Get()) view->CanReplayPanCam(true);
    OnEndTransition();
}
