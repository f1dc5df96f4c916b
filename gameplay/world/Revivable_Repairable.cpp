/*
 * Carries a world element from revived, through payment at its need spot, to repaired, either at
 * once or after a wall-clock countdown. Revive readies the need spot, gauge and timer widget; the
 * need spot's event then reaches OnCurrencyValidated, which goes straight to Validate or through
 * LaunchTimer, after which Update polls until Validate is due. The saved start date is the only
 * clock: rewards and SkipTimer shorten the wait by moving it back. RefreshState reloads
 * m_IsRepaired from the save, so a repair has to be saved before the next refresh or it is undone.
 */
#include "gameplay/world/Revivable_Repairable.h"

#include <algorithm>
#include <cctype>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalUnlockCondition.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/TriggerHandler.h"
#include "gameplay/world/UnlockTimer.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "ui/World/DisplayNeedCompletion.h"
#include "ui/World/RendererVisibilityNotifier.h"
#include "ui/World/RepairableTimer.h"

using platform::DateTime;
using platform::TimeSpan;

// Visits the base fields and the designer-set ones only. Runtime state such as m_IsRepaired is
// left out because RefreshState rebuilds it from the save.
void Revivable_Repairable::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_RepairedAtStart", m_RepairedAtStart);
    _Visitor.Field("m_NeedCurrency", m_NeedCurrency);
    _Visitor.Field("m_RepairTransfosContainer", m_RepairTransfosContainer);
    _Visitor.Field("m_DisplayNeedCompletionZonePrefab", m_DisplayNeedCompletionZonePrefab);
    _Visitor.Field("m_TimerUIPrefab", m_TimerUIPrefab);
    _Visitor.Field("m_TimerUILocalPos", m_TimerUILocalPos);
    _Visitor.Field("m_TimerUIOffsets", m_TimerUIOffsets);
    _Visitor.Field("m_remoteConfigRepairableKey", m_remoteConfigRepairableKey);
}

// --- Creation and destruction -----------------------------------------------------------

void Revivable_Repairable::Awake() {
    Revivable::Awake();
    All.emplace_back(this);
    m_Listed = true;
    m_SoundManager = SingletonMB<SoundManager>::Instance();
    m_Player = SingletonMB<Player>::Instance();
    m_GoalUnlockCondition = GetComponent<GoalUnlockCondition>();
    m_RepairTransfos = Transformation::TransformationsOf(m_RepairTransfosContainer);
    if (NeedCurrency* need = m_NeedCurrency.Get())
        m_NeedValidated = need->onValidated.Subscribe([this] { OnCurrencyValidated(); });
    else
        engine::Debug::LogError("[Repairable] " + GetGameObject()->Name() + " has no need spot");
    // The current availability is read as well as subscribed to, so LaunchTimer has a value to
    // pass to the widget before the first event arrives.
    if (AdManager* ads = AdManager::Instance()) {
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVAvailability = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRVAvailable(_A); });
    }
    CreateTriggerZone();
}

// The zone through which the astronaut's presence reaches this element: an existing relay
// pointing here, or a child made for it with a trigger collider shaped like the element's.
void Revivable_Repairable::CreateTriggerZone() {
    // Returns early when the relay found already points at this element. A newly made child has no
    // collider yet, so it goes on to the shape copy below.
    engine::GameObject* element = GetGameObject();
    TriggerHandler* handler = element->GetComponentInChildren<TriggerHandler>(false);
    if (handler && handler->HandlerGo() == element) return;
    if (!handler) {
        engine::GameObject* zone = engine::GameObject::Create(c_TriggerChildName, GetTransform());
        zone->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        zone->GetTransform()->SetLocalPosition(engine::Vector3());
        handler = zone->AddComponent<TriggerHandler>();
        handler->SetHandlerGo(element);
    }
    engine::GameObject* zone = handler->GetGameObject();
    engine::Collider* collider = zone->GetComponent<engine::Collider>();
    if (!collider) {
        // A sphere takes precedence over a box, and only its dimensions are copied: a sphere of
        // radius 2 gives the zone a sphere of radius 2. With neither shape present, no collider is
        // added.
        if (auto* sphere = element->GetComponentInChildren<engine::SphereCollider>(false)) {
            auto* made = zone->AddComponent<engine::SphereCollider>();
            made->SetRadius(sphere->Radius());
            collider = made;
        } else if (auto* box = element->GetComponentInChildren<engine::BoxCollider>(false)) {
            auto* made = zone->AddComponent<engine::BoxCollider>();
            made->SetSize(box->Size());
            collider = made;
        }
    }
    if (collider) collider->SetIsTrigger(true);
}

void Revivable_Repairable::OnDestroy() {
    if (m_Listed) {
        // The sweep also drops references that have already gone null, so the shared list does not
        // gather dead entries.
        std::erase_if(All, [this](const engine::Ref<Revivable_Repairable>& _R) { return !_R || _R.Get() == this; });
        m_Listed = false;
    }
    m_NeedValidated.Unsubscribe();
    m_RVAvailability.Unsubscribe();
    m_RvButton.Unsubscribe();
}

// --- Remote entry and queries -----------------------------------------------------------

std::string Revivable_Repairable::RemoteConfigRepairableKey() const {
    // Without a designer-set key the object's name is the key, so renaming such an object changes
    // which key it answers to.
    return m_remoteConfigRepairableKey.empty() ? GetGameObject()->Name() : m_remoteConfigRepairableKey;
}

// Without a remote entry the duration is zero, which makes GetRemainingTime depend on the start
// date alone.
TimeSpan Revivable_Repairable::RepairTotalTimer() const {
    return TimeSpan::FromMinutes(m_repairableConfig ? m_repairableConfig->timer : 0.0);
}

void Revivable_Repairable::ApplyRemoteConfig(const RepairableRemoteConfig::RepairableConfig* _RepairableConfig) {
    if (!_RepairableConfig) return;
    engine::Debug::Log("Apply remote config " + _RepairableConfig->ToString() + " for " + GetGameObject()->Name());
    // The entry is copied, so the caller's pointer need not outlive this call. It is kept even
    // when no resource below resolves, so its timer still counts.
    m_repairableConfig = *_RepairableConfig;
    Level* level = SingletonMB<Level>::Instance();
    std::vector<NeedCurrency::Need> needs;
    for (const RepairableRemoteConfig::RepairableResourceConfig& resource : _RepairableConfig->resources) {
        CurrencyData* data = level ? Level::GetCurrencyDataFromName(level->m_LevelCurrencies, resource.type) : nullptr;
        // Resources whose currency is not found in the level are skipped. If none is left, the
        // designer's needs stay in place instead of being replaced by an empty, free list.
        if (data) needs.emplace_back(data, resource.amount);
    }
    NeedCurrency* need = m_NeedCurrency.Get();
    if (!needs.empty() && need) need->m_Needs = std::move(needs);
}

bool Revivable_Repairable::IsTimed() const { return UnlockTimer::UseChunk() && m_repairableConfig.has_value(); }

// Start plus duration minus now: a 30-minute repair started at 12:00 has 20 minutes left at 12:10
// and none at 12:30, when CanBeRepaired turns true. Without a save manager the start is the
// minimum date, so the countdown reads as long over.
TimeSpan Revivable_Repairable::GetRemainingTime() const {
    SaveManager* save = m_SaveManager.Get();
    DateTime start = save ? save->GetObjectTime(c_SaveKey, GetGameObject(), false) : DateTime::MinValue();
    return start + RepairTotalTimer() - DateTime::Now();
}

// Only the saved value 1 counts as repaired; with no save manager the element reads as unrepaired.
bool Revivable_Repairable::IsSavedRepaired() const {
    SaveManager* save = m_SaveManager.Get();
    return save && save->GetObjectState(c_SaveKey, GetGameObject(), false) == 1;
}

void Revivable_Repairable::SaveRepaired() {
    if (SaveManager* save = m_SaveManager.Get()) save->SetObjectState(c_SaveKey, GetGameObject(), 1, false);
}

// --- Revival and state -------------------------------------------------------------------

void Revivable_Repairable::Init(bool _IsRevived) {
    if (_IsRevived) {
        Revive(true);
        if (m_RepairedAtStart && !IsSavedRepaired()) SaveRepaired();
    }
    RefreshState();
}

void Revivable_Repairable::Revive(bool _Immediate) {
    // Needs are initialised before RefreshState below can enable the need spot, and are left alone
    // once the repair is done.
    if (!m_IsRepaired) {
        if (NeedCurrency* need = m_NeedCurrency.Get()) need->InitNeeds();
    }
    Revivable::Revive(_Immediate);
    // Saving comes before RefreshState because that method trusts the save: an element repaired
    // from the start would otherwise be refreshed as unrepaired and payable.
    if (m_RepairedAtStart && !IsSavedRepaired()) SaveRepaired();
    RefreshState();
    if (!m_IsRevived || m_IsRepaired) return;
    // The check for an existing gauge keeps a repeated Revive from making a second one. The goal
    // flag is handed over here because SetCurrentGoal may have run before the gauge existed.
    if (DVR::ENABLE_BUSY_BUFFER_ZONES() && !m_DisplayNeedCompletionZone && m_DisplayNeedCompletionZonePrefab) {
        if (DisplayNeedCompletion* gauge = engine::Instantiate(m_DisplayNeedCompletionZonePrefab, GetTransform())) {
            m_DisplayNeedCompletionZone = gauge;
            gauge->Init(m_NeedCurrency.Get(), true);
            gauge->SetIsCurrentGoal(m_IsCurrentGoal);
        }
    }
    // An existing widget ends the method, so the resume and the button subscription below happen
    // once per widget.
    if (!IsTimed() || !m_TimerUIPrefab || m_TimerUI) return;
    RepairableTimer* timer = engine::Instantiate(m_TimerUIPrefab, GetTransform());
    if (!timer) return;
    timer->GetTransform()->SetLocalPosition(engine::Vector3());
    timer->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    m_TimerUI = timer;
    // The first model notifier tells the widget whether the element is on screen.
    timer->SetVisibilityComponent(GetGameObject()->GetComponentInChildren<RendererVisibilityNotifier>(true));
    timer->reduceTimeSuggestedRv = RemoteConfigRepairableKey() + "Suggested";
    timer->Init(m_TimerUILocalPos, m_TimerUIOffsets);
    timer->SetEnabled(false);
    SaveManager* save = m_SaveManager.Get();
    // Repaired elements returned earlier, so a pending mark belonging to a finished repair is not
    // read here.
    if (save && save->GetRepairablePending(GetGameObject())) {
        // The countdown resumes from the saved start date, so time spent away counts. When
        // the pack that removes timers was bought since the payment, the paid repair
        // completes now: nothing else would.
        if (IAPManager::HasTimedBubble()) {
            LaunchTimer();
        } else {
            Validate();
            return;
        }
    }
    m_RvButton = timer->onRvButton.Subscribe([this] { OnRvButton(); });
}

void Revivable_Repairable::RefreshState() {
    NeedCurrency* need = m_NeedCurrency.Get();
    if (!IsSavedRepaired()) {
        m_IsRepaired = false;
        // An unrevived element short-circuits before CheckGoalCondition, so it registers no unlock
        // callback that could later enable its need spot.
        if (need) need->SetEnabled(m_IsRevived && CheckGoalCondition());
        return;
    }
    m_IsRepaired = true;
    if (need) need->SetEnabled(false);
    Transformation::PlayAll(m_RepairTransfos, true);
}

// A false answer has a side effect: it registers a callback that enables the need spot once the
// goal unlocks. With linear progression off or no condition on the object, nothing blocks the
// payment.
bool Revivable_Repairable::CheckGoalCondition() {
    GoalUnlockCondition* condition = m_GoalUnlockCondition.Get();
    if (!DVR::LINEAR_PROGRESSION_ON_OFF() || !condition || condition->CanUnlock()) return true;
    // The callback holds a Ref rather than a raw this, because the condition may fire after the
    // element is gone.
    engine::Ref<Revivable_Repairable> self(this);
    condition->RegisterUnlockCallback([self] {
        if (Revivable_Repairable* element = self.Get()) element->OnUnlockCondition();
    });
    return false;
}

void Revivable_Repairable::OnUnlockCondition() {
    // The unlock can arrive late; a need spot already paid, whether counting down or repaired,
    // must not become payable again.
    if (m_IsRepaired || m_IsRepairedPending) return;
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(true);
}

void Revivable_Repairable::SetCurrentGoal(bool _IsCurrentGoal) {
    m_IsCurrentGoal = _IsCurrentGoal;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get()) gauge->SetIsCurrentGoal(_IsCurrentGoal);
}

// --- Payment and timer ---------------------------------------------------------------------

void Revivable_Repairable::OnCurrencyValidated() {
    // Guards against a second payment event, which would restart the countdown or repeat the
    // repair's effects.
    if (m_IsRepaired || m_IsRepairedPending) return;
    if (IsTimed()) {
        m_NeedValidated.Unsubscribe();
        if (IAPManager::HasTimedBubble()) {
            SaveManager* save = m_SaveManager.Get();
            // The start date is stored before LaunchTimer, whose SetTimer computes the remaining
            // time from it. The other way round, the first text shown would come from an older or
            // absent date.
            if (save) save->SetObjectTime(c_SaveKey, GetGameObject(), DateTime::Now(), false);
            LaunchTimer();
            if (save) save->SetRepairablePending(GetGameObject(), true);
            return;
        }
    }
    Validate();
}

void Revivable_Repairable::LaunchTimer() {
    m_IsRepairedPending = true;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get()) gauge->NeedCompleted();
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(false);
    // If the astronaut is already standing in the zone when the payment completes, OnEnter has
    // passed, so the widget is shown from here.
    if (RepairableTimer* timer = m_TimerUI.Get()) {
        if (m_IsInUITrigger) timer->SetEnabled(true);
        timer->SetInflateButtonAvailable(true, m_IsRVAvailable);
    }
    SetTimer();
}

void Revivable_Repairable::SetTimer() {
    if (!IsTimed()) return;
    RepairableTimer* timer = m_TimerUI.Get();
    if (!timer) return;
    const float minutes = m_repairableConfig->timer;
    // Repairs shorter than the threshold offer no reduction button. From the threshold up, the
    // button shows the same reduction that OnRewardGranted later applies.
    if (minutes < UnlockTimer::Threshold()) {
        timer->HideButton();
    } else {
        auto [removesAll, value] = UnlockTimer::Reduction(minutes);
        timer->SetRVRewardTimeReductionValue(value, !removesAll);
    }
    timer->SetTimer(UnlockTimer::Format(GetRemainingTime()));
}

void Revivable_Repairable::Update() {
    if (!m_IsRepairedPending) return;
    // Completes when the time is up, or as soon as timers stop applying, even with time left on
    // the clock. The clock is read from the save every frame, so a moved start date takes effect
    // on the next Update.
    if (CanBeRepaired() || !IAPManager::HasTimedBubble()) {
        m_IsRepairedPending = false;
        Validate();
        if (RepairableTimer* timer = m_TimerUI.Get()) timer->SetEnabled(false);
        return;
    }
    SetTimer();
}

void Revivable_Repairable::SkipTimer() {
    if (!m_IsRepairedPending) return;
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    DateTime start = save->GetObjectTime(c_SaveKey, GetGameObject(), false);
    // Moving the start back by the full duration leaves start minus now, which is zero or less, so
    // the next Update completes the repair.
    save->SetObjectTime(c_SaveKey, GetGameObject(), start - RepairTotalTimer(), false);
}

void Revivable_Repairable::OnRvButton() {
    const std::string key = TimeReduceRvKey();
    // A ticket is spent in place of an advert and grants the reward at once; otherwise the reward
    // waits for the video's callback.
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(key);
        OnRewardGranted();
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRV(key, RVCallback(this, &Revivable_Repairable::OnRewardGranted),
                    RVCallback(this, &Revivable_Repairable::OnRVFailed));
    }
}

void Revivable_Repairable::OnRewardGranted() {
    // IsTimed also guarantees that m_repairableConfig holds a value, which is dereferenced below.
    if (!IsTimed()) return;
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    DateTime start = save->GetObjectTime(c_SaveKey, GetGameObject(), false);
    TimeSpan cut = TimeSpan::FromMinutes(UnlockTimer::Reduction(m_repairableConfig->timer).second);
    // With 20 minutes left, a cut of 10 moves the start 10 minutes earlier and leaves 10. The
    // clamp keeps the subtraction from going below the minimum date.
    start = start - DateTime::MinValue() < cut ? DateTime::MinValue() : start - cut;
    save->SetObjectTime(c_SaveKey, GetGameObject(), start, false);
}

void Revivable_Repairable::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    if (RepairableTimer* timer = m_TimerUI.Get()) timer->RefreshUI(_Available);
}

// The single end point of a repair, whether paid, counted down or resumed on revival. Clearing the
// pending flag stops Update from completing it again.
void Revivable_Repairable::Validate() {
    m_IsRepairedPending = false;
    if (RepairableTimer* timer = m_TimerUI.Get()) timer->SetEnabled(false);
    m_IsRepaired = true;
    SaveRepaired();
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(false);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendCheckpointEvent(GetGameObject()->Name());
    Transformation::PlayAll(m_RepairTransfos, false);
    if (SoundManager* sound = m_SoundManager.Get()) sound->PlaySFX("LevelUpgrade", 1.0f);
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get()) gauge->NeedCompleted();
    if (AdManager* ads = AdManager::Instance()) {
        if (ads->IS_Triggers().worldElementUpgraded) ads->InterTriggerReached(AdManager::c_WorldElementUpgradedTrigger);
    }
    // Raised last, so listeners find the repair already flagged and saved, with the need spot
    // disabled.
    onRepaired.Invoke();
}

// --- Trigger zone --------------------------------------------------------------------------

bool Revivable_Repairable::ShowsWidgetInZone() const {
    NeedCurrency* need = m_NeedCurrency.Get();
    // The widget belongs only to the span between payment and repair: before it the need spot is
    // not validated, after it m_IsRepaired is set.
    return need && need->IsValidated() && m_IsRevived && !m_IsRepaired && IsTimed();
}

bool Revivable_Repairable::IsActive(int32_t _Index) {
    (void)_Index;
    return GetGameObject()->ActiveInHierarchy();
}

void Revivable_Repairable::OnEnter(int32_t _Index) {
    (void)_Index;
    // Recorded even when no widget is due, because LaunchTimer reads it if the payment completes
    // while the astronaut is inside.
    m_IsInUITrigger = true;
    if (ShowsWidgetInZone()) {
        if (RepairableTimer* timer = m_TimerUI.Get()) timer->SetEnabled(true);
    }
}

void Revivable_Repairable::OnExit(int32_t _Index) {
    (void)_Index;
    m_IsInUITrigger = false;
    if (ShowsWidgetInZone()) {
        if (RepairableTimer* timer = m_TimerUI.Get()) timer->SetEnabled(false);
    }
}
