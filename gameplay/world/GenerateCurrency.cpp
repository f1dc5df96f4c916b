/*
 * Turns elapsed time into a stock of resource units and keeps that stock, its saved copy and the
 * world widgets in step. Awake loads bonus factors, builds the widgets and subscribes to events;
 * Start reads the saved level and count, derives capacity and interval through RefreshUpgrade,
 * then credits time away. Update then adds units while the machine is generating, and PickCurrency
 * takes them out. Methods don't draw directly for the most part: they write the m_Gauge,
 * m_UpgradeUI and m_SpeedBonusUI records and raise onUIChanged, which makes ApplyWidgets push the
 * records to the widgets.
 */
#include "gameplay/world/GenerateCurrency.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalUnlockCondition.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/MachineBonus.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/DisplayNeedCompletion.h"
#include "ui/World/GenerateCurrencyUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldUpgradeUI.h"

OUTPOST_REGISTER_COMPONENT(GenerateCurrency)

using engine::Mathf;

namespace {
// OnPermaBonusActivated pairs each of these keys with the SaveManager getter that supplies its
// value.
constexpr const char* c_FrequencyBonusKey = "PermaBonus_ExtractorFrequency";
constexpr const char* c_CapacityBonusKey = "PermaBonus_ExtractorCapacity";
}  // namespace

// The second progression is used when its switch is on and it has been assigned, otherwise the
// first one answers. Levels, prices and the save key of the stock all come from the returned
// object, so callers ask here instead of reading either field. The result can be null, and callers
// test it before reading from it.
LevelUpgradeData* GenerateCurrency::GetUpgradeData() const {
    if (DVR::EXTRACTOR_CAPACITY_AND_TIME() && m_UpgradeData_AB) return m_UpgradeData_AB.Get();
    return m_UpgradeData.Get();
}

// ---------------------------------------------------------------------------------------
// Life cycle

void GenerateCurrency::SubscribeStack() {
    // Every change of the stack, not only of money: the steps are priced in carried
    // resources, and the button must show when they can be paid.
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); },
                                  [this] {
                                      RefreshUpgrade();
                                      RefreshBonus();
                                  });
}

void GenerateCurrency::Awake() {
    m_GoalUnlockCondition = GetGameObject()->GetComponent<GoalUnlockCondition>();
    if (SaveManager* save = SaveManager::Instance()) {
        // These three values feed RefreshUpgrade, so they are loaded here, ahead of its first
        // effective run in Start. Without a save manager the neutral defaults stay: factor 1 and
        // offsets 0.
        m_PermaBonusFrequencyFactor = save->GetExtractorFrequencyMultiplier();
        m_PermaBonusCapacityOffset = save->GetExtractorCapacityOffset();
        m_MachineCapacityBonus = save->GetMachineCapacityOffset();
    }
    // Update divides the interval by this factor. Zero would make the division meaningless and a
    // negative one would give a negative interval, which stops production, so both are replaced by
    // 1, where the bonus has no effect on speed.
    if (m_SpeedBonusFactor <= 0.0f) {
        engine::Debug::LogError("[GenerateCurrency] " + GetName() + " has a speed bonus factor of 0 or less; using 1");
        m_SpeedBonusFactor = 1.0f;
    }
    // Texts and visibility are written before CreateWidgets, because that call ends by drawing the
    // records for the first time.
    MachineBonus::SetTexts(m_SpeedBonusUI, m_SpeedBonusLocaKey, m_SpeedBonusDurationLocaKey, m_SpeedBonusDuration);
    m_SpeedBonusUI.m_IsBonusSide = false;
    m_Gauge.m_Visible = false;
    CreateWidgets();
    if (NeedCurrency* need = m_NeedCurrency.Get()) {
        // The payment spot stays closed until OnRevived finds the machine revived and its goal
        // condition met, or OnUnlockCondition opens it later.
        need->SetEnabled(false);
        m_NeedListener = need->onValidated.Subscribe([this] { OnNeedCurrencyValidated(); });
    }
    MachineBonus::Listen(
        m_PackListener, [this](const std::string& _Name, bool _IsMachineCapacity) { OnPackBought(_Name, _IsMachineCapacity); },
        m_PermaBonusListener, [this](const PermaBonusData* _Data) { OnPermaBonusActivated(_Data); });
    if (Revivable* revivable = m_Revivable.Get())
        m_RevivedListener =
            revivable->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); });
    SubscribeStack();
}

// The order matters: m_IsUnlocked must be set before RefreshUpgrade, which does nothing for a
// locked machine, and RefreshUpgrade must precede ApplyOfflineEarnings, which needs the capacity
// and interval. Swapped, the offline step would see a capacity and an interval of 0.
void GenerateCurrency::Start() {
    SubscribeStack();
    LevelUpgradeData* data = GetUpgradeData();
    m_IsUnlocked = data && data->IsUnlocked(GetGameObject());
    if (Extractor* model = m_Extractor.Get(); model && data) model->SetLevel(data->GetLevel(GetGameObject()), true);
    SaveManager* save = SaveManager::Instance();
    // A negative saved quantity is read as an empty stock, and so is a missing save manager or
    // progression.
    m_Count = save && data ? std::max(save->GetObjectCurrencyQuantity(data->m_SaveKey, GetGameObject(), false), 0) : 0;
    AdManager* ads = AdManager::Instance();
    m_IsRVAvailable = ads && ads->IsRVAvailable();
    RefreshUpgrade();
    RefreshBonus();
    if (m_IsUnlocked) {
        ApplyOfflineEarnings();
    } else if (Revivable* revivable = m_Revivable.Get(); revivable && revivable->IsRevived() && m_NeedCurrency &&
                                                          !m_NeedCurrency->IsValidated()) {
        CreateNeedGauge();
    }
    // RefreshUpgrade wrote the counter from the count as loaded, so it is written again now that
    // offline units may have been added.
    RefreshCounter();
    m_UpgradeWatch.WatchRV([this](bool _Available) { OnRVAvailable(_Available); });
}

// The callbacks registered in Awake, Start and CreateWidgets capture this object, so they are
// released here; a later event would otherwise call into a destroyed machine.
void GenerateCurrency::OnDestroy() {
    m_RevivedListener.Unsubscribe();
    m_NeedListener.Unsubscribe();
    m_UpgradeWatch.Stop();
    m_PermaBonusListener.Unsubscribe();
    m_PackListener.Unsubscribe();
    m_UIListener.Unsubscribe();
    m_UpgradeButtonListener.Unsubscribe();
    m_BonusButtonListener.Unsubscribe();
}

// The gauge and the two buttons are drawn from the state records whenever these change.
void GenerateCurrency::CreateWidgets() {
    // Clears the local position and rotation of a new widget, then hands the placement to Init as
    // a local position plus offsets.
    auto place = [](FollowCamera* _Widget, engine::Vector3 _LocalPos, engine::Vector2 _Offsets) {
        _Widget->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        _Widget->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        _Widget->Init(_LocalPos, _Offsets);
    };
    if (m_GenerateCurrencyUIPrefab) {
        if (GenerateCurrencyUI* gauge = engine::Instantiate(m_GenerateCurrencyUIPrefab, GetTransform())) {
            place(gauge, m_GenerateCurrencyUILocalPos, m_GenerateCurrencyUIOffsets);
            gauge->InitCurrency(m_CurrencyData.Get());
            m_GenerateCurrencyUI = gauge;
        }
    }
    if (WorldUpgradeUI* button = MachineBonus::PlaceButton(m_WorldUpgradeUIPrefab, GetTransform(), m_WorldUpgradeUILocalPos,
                                                           m_WorldUpgradeUIOffsets, c_UpgradeRVName, true)) {
        m_WorldUpgradeUI = button;
        m_UpgradeButtonListener = button->onButton.Subscribe([this] { OnUpgradeButton(); });
    }
    // Shares the anchor of the upgrade button and is shifted by m_SpeedBonusUIOffset on the second
    // axis, so the two don't overlap. RefreshUpgrade drops the shift once the upgrade button is
    // gone.
    if (WorldBonusUI* button = MachineBonus::PlaceButton(m_SpeedBonusUIPrefab, GetTransform(), m_WorldUpgradeUILocalPos,
                                                         m_WorldUpgradeUIOffsets + engine::Vector2(0.0f, m_SpeedBonusUIOffset),
                                                         c_SpeedBonusRVName, true)) {
        button->EnableRVContainer();
        m_SpeedBonusButton = button;
        m_BonusButtonListener = button->onButton.Subscribe([this] { OnSpeedBonusButton(); });
    }
    m_SpeedBonusUI.m_LocalPos = m_WorldUpgradeUILocalPos;
    m_SpeedBonusUI.m_Offsets = m_WorldUpgradeUIOffsets + engine::Vector2(0.0f, m_SpeedBonusUIOffset);
    // From here on, raising onUIChanged redraws all three widgets. The direct call that follows
    // does the first draw, since the records were filled before this subscription existed.
    m_UIListener = onUIChanged.Subscribe([this] { ApplyWidgets(); });
    ApplyWidgets();
}

// A widget whose prefab was not assigned, or that no longer exists, is skipped, so the machine
// works without any of them.
void GenerateCurrency::ApplyWidgets() {
    if (GenerateCurrencyUI* gauge = m_GenerateCurrencyUI.Get()) gauge->Apply(m_Gauge);
    if (WorldUpgradeUI* button = m_WorldUpgradeUI.Get()) button->Apply(m_UpgradeUI);
    if (WorldBonusUI* button = m_SpeedBonusButton.Get()) button->Apply(m_SpeedBonusUI);
}

// The fill changes every producing frame, so it goes straight to the gauge instead of through
// onUIChanged, which would rebuild every widget for one number.
void GenerateCurrency::ApplyGaugeFill() {
    if (GenerateCurrencyUI* gauge = m_GenerateCurrencyUI.Get()) gauge->SetFillAmount(m_Gauge.m_Fill);
}

// ---------------------------------------------------------------------------------------
// Offline catch-up

void GenerateCurrency::ApplyOfflineEarnings() {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // The whole time away counts (days included); a clock set back earns nothing and
    // never lowers the stock.
    platform::TimeSpan away = platform::DateTime::Now() - save->GetLastDateTime();
    if (away < platform::TimeSpan::Zero()) away = platform::TimeSpan::Zero();
    // The notification side may install a function for this limit; without one, six hours away
    // fill the stock.
    const int32_t hoursBeforeFull = s_HoursBeforeFullStock ? s_HoursBeforeFullStock() : c_DefaultHoursBeforeFullStock;
    const int32_t before = m_Count;
    if (away.TotalHours() >= static_cast<double>(hoursBeforeFull)) {
        // The max keeps a saved count that is already above the capacity instead of cutting it
        // down.
        m_Count = std::max(m_Count, m_MaxCapacity);
    } else if (m_Frequency > 0.0f) {
        // Both divisions round down and the remainder is dropped. One hour away is 3600 s, which
        // gives 360 steps; at an interval of 5 that is 72 units. With 20 units in stock and a
        // capacity of 50 there is room for 30, so the count becomes 50.
        const double steps = std::floor(away.TotalSeconds() / static_cast<double>(c_OfflineEarningsFactor));
        const double units = std::floor(steps / static_cast<double>(m_Frequency));
        // Room is floored at 0 so that a count above the capacity is not reduced. The smaller of
        // units and room is chosen while still a double, so a very long absence can't overflow the
        // cast to int32_t.
        const int64_t room = std::max<int64_t>(static_cast<int64_t>(m_MaxCapacity) - m_Count, 0);
        m_Count += static_cast<int32_t>(std::min<double>(units, static_cast<double>(room)));
    } else {
        engine::Debug::LogError("[GenerateCurrency] " + GetName() + " has a production interval of 0 or less: no offline units");
    }
    // Saved at once: units earned away are not lost if nothing is produced or taken before quit.
    if (m_Count != before) SaveCount();
}

// ---------------------------------------------------------------------------------------
// Production

void GenerateCurrency::Update() {
    // Nothing below runs for a locked or dead machine, so its speed bonus countdown stands still
    // too.
    if (!m_IsGenerating) return;
    const float now = engine::Time::GameTime();
    // m_IsFull latches the full state, so the model and the gauge colour change once instead of
    // every frame. PickCurrency and RefreshUpgrade don't clear it; this check notices the new room
    // on the next frame. The early return also holds the speed bonus countdown while the stock is
    // full.
    if (m_IsFull) {
        if (m_Count >= m_MaxCapacity) return;
        m_IsFull = false;
        // Production restarts from now. With the old start time, the whole period spent full would
        // count as progress and a unit would appear at once.
        m_Time = now;
        if (Extractor* model = m_Extractor.Get()) model->ExtractorActiveState(true);
        RefreshGaugeColor();
    }
    if (m_IsSpeedBonusActivated) {
        // The countdown runs on frame time and refreshes the button each frame, so the remaining
        // time stays current. If it ends here, the interval below is already the normal one.
        m_SpeedBonusRemTime -= engine::Time::DeltaTime();
        RefreshBonus();
        if (m_SpeedBonusRemTime <= 0.0f) EndSpeedBonus();
    }
    float interval = m_Frequency;
    // A 6 s interval with a factor of 2 becomes 3 s. Progress is measured against the interval of
    // the current frame, so a bonus started 3 s into a 6 s unit completes that unit straight away.
    if (m_IsSpeedBonusActivated) interval /= m_SpeedBonusFactor;
    // Also catches a stock that was loaded or credited offline up to its capacity, before any unit
    // is produced in this session.
    if (m_Count >= m_MaxCapacity) {
        m_IsFull = true;
        if (Extractor* model = m_Extractor.Get()) model->ExtractorActiveState(false);
        m_Gauge.m_Fill = 1.0f;
        ApplyGaugeFill();
        RefreshGaugeColor();
        return;
    }
    // Must stay ahead of the division below. The flag limits the message to one per machine, as
    // this branch would otherwise log every frame.
    if (interval <= 0.0f) {
        // A content error (a step without its interval): nothing is produced rather than a unit per frame.
        if (!m_ReportedBadInterval)
            engine::Debug::LogError("[GenerateCurrency] " + GetName() + " has a production interval of 0 or less");
        m_ReportedBadInterval = true;
        return;
    }
    const float progress = (now - m_Time) / interval;
    m_Gauge.m_Fill = Mathf::Clamp01(progress);
    ApplyGaugeFill();
    if (progress >= 1.0f) {
        // The timer restarts from the current time, so one frame yields at most one unit and the
        // part of the frame beyond the interval is not carried over.
        m_Time = now;
        m_Count += 1;
        SaveCount();
        RefreshCounter();
    }
}

// The flags are cleared first because both refreshes derive what they show from them.
void GenerateCurrency::EndSpeedBonus() {
    m_IsSpeedBonusActivated = false;
    m_SpeedBonusUI.m_IsBonusSide = false;
    RefreshGaugeColor();
    RefreshBonus();
}

// Uses the same save key, object and last argument as the read in Start, so the value is found
// again. Callers run it right after changing m_Count; without a save manager or progression the
// count lives in memory alone.
void GenerateCurrency::SaveCount() {
    SaveManager* save = SaveManager::Instance();
    LevelUpgradeData* data = GetUpgradeData();
    if (save && data) save->SaveObjectCurrencyQuantity(data->m_SaveKey, GetGameObject(), m_Count, false);
}

void GenerateCurrency::RefreshCounter() {
    m_Gauge.m_CountText = std::to_string(m_Count) + "/" + std::to_string(m_MaxCapacity);
    onUIChanged.Invoke();
}

void GenerateCurrency::RefreshGaugeColor() {
    // Full wins over the running bonus: a full machine produces nothing, whatever its speed.
    m_Gauge.m_Color = m_IsFull ? GaugeColor::Full : m_IsSpeedBonusActivated ? GaugeColor::Golden : GaugeColor::Normal;
    onUIChanged.Invoke();
}

// ---------------------------------------------------------------------------------------
// Collect

std::string GenerateCurrency::GetName() { return GetGameObject()->Name(); }

// The unit leaves the stock before the item is created, and the lower count is saved even if no
// item can be made. Null therefore means either an empty stock or a missing item, and HasCurrency
// tells beforehand whether there is a unit to take.
Currency* GenerateCurrency::PickCurrency() {
    if (m_Count <= 0) return nullptr;
    m_Count -= 1;
    Currency* item = nullptr;
    if (CurrencyData* data = m_CurrencyData.Get(); data && data->m_Prefab) {
        item = engine::Instantiate(data->m_Prefab, GetTransform()->Position(), engine::Quaternion::Identity());
        if (item) item->SetPassive();
    }
    RefreshCounter();
    SaveCount();
    onPickCurrency.Invoke();
    if (BonusManager* bonus = BonusManager::Instance()) bonus->MachineBuildOrCollectedFrom(GetTransform()->Position());
    if (!item) engine::Debug::LogError("[GenerateCurrency] " + GetName() + " has no item template for its resource");
    return item;
}

// ---------------------------------------------------------------------------------------
// Unlock

void GenerateCurrency::OnRevived(bool _Revive, bool _Immediate) {
    NeedCurrency* need = m_NeedCurrency.Get();
    if (!_Revive) {
        // Back to dead (a temporary revival ended): nothing runs and nothing is paid.
        m_IsGenerating = false;
        // The spot of a machine that is already paid for is left as it is.
        if (need && !m_IsUnlocked) need->SetEnabled(false);
        return;
    }
    if (Extractor* model = m_Extractor.Get()) model->Revive(_Immediate);
    LevelUpgradeData* data = GetUpgradeData();
    // Asks the progression instead of m_IsUnlocked, which is still false if this event arrives
    // before Start. In that case the RefreshUpgrade inside SetGenerating does nothing, and the one
    // in Start sets capacity and interval.
    m_IsGenerating = data && data->IsUnlocked(GetGameObject());
    if (!m_IsGenerating && need) {
        need->InitNeeds();
        // A false answer has also registered a callback, so the spot opens later through
        // OnUnlockCondition without another revival.
        if (CheckGoalCondition()) need->SetEnabled(true);
        if (!need->IsValidated()) CreateNeedGauge();
    }
    SetGenerating(m_IsGenerating, _Immediate);
}

void GenerateCurrency::CreateNeedGauge() {
    // The test on the existing gauge makes repeated calls harmless, which matters because both
    // Start and OnRevived can get here.
    if (!DVR::ENABLE_BUSY_BUFFER_ZONES() || m_DisplayNeedCompletionZone || !m_DisplayNeedCompletionZonePrefab) return;
    DisplayNeedCompletion* gauge = engine::Instantiate(m_DisplayNeedCompletionZonePrefab, GetTransform());
    if (!gauge) return;
    m_DisplayNeedCompletionZone = gauge;
    gauge->Init(m_NeedCurrency.Get(), true);
    // SetCurrentGoal may have been called before the gauge existed; it stores the flag so that it
    // can be passed on here.
    gauge->SetIsCurrentGoal(m_IsCurrentGoal);
}

void GenerateCurrency::SetCurrentGoal(bool _IsCurrentGoal) {
    m_IsCurrentGoal = _IsCurrentGoal;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get()) gauge->SetIsCurrentGoal(_IsCurrentGoal);
}

// True means the spot may open now: linear progression is off, the object has no condition, or the
// condition is met. Otherwise the opening is deferred to a callback.
bool GenerateCurrency::CheckGoalCondition() {
    if (!DVR::LINEAR_PROGRESSION_ON_OFF()) return true;
    GoalUnlockCondition* condition = m_GoalUnlockCondition.Get();
    if (!condition || condition->CanUnlock()) return true;
    // This callback is not among those released in OnDestroy, so it holds a Ref and checks it,
    // instead of capturing a raw pointer to a machine that may be gone.
    engine::Ref<GenerateCurrency> self(this);
    condition->RegisterUnlockCallback([self] {
        if (GenerateCurrency* machine = self.Get()) machine->OnUnlockCondition();
    });
    return false;
}

void GenerateCurrency::OnUnlockCondition() {
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(true);
}

// Both unlock records must be set before SetGenerating: its RefreshUpgrade returns early while
// m_IsUnlocked is false, which would leave the capacity and interval at 0.
void GenerateCurrency::OnNeedCurrencyValidated() {
    m_IsUnlocked = true;
    if (LevelUpgradeData* data = GetUpgradeData()) data->Unlock(GetGameObject());
    if (BonusManager* bonus = BonusManager::Instance()) bonus->MachineBuildOrCollectedFrom(GetTransform()->Position());
    SetGenerating(true, false);
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get()) gauge->NeedCompleted();
    if (IAPManager* shop = IAPManager::Instance()) shop->SetPendingIAPPopUp("UnlockedExtractor");
    // The player is often standing in the zone while paying. OnEnter ran before the machine was
    // generating and left the buttons hidden, so they are shown here. m_IsMax is current because
    // SetGenerating has just refreshed it.
    if (m_IsInUITrigger) {
        m_SpeedBonusUI.m_Visible = true;
        m_UpgradeUI.m_Visible = !m_UpgradeUI.m_IsMax;
        onUIChanged.Invoke();
    }
}

void GenerateCurrency::SetGenerating(bool _Generate, bool _Immediate) {
    m_IsGenerating = _Generate;
    if (!_Generate) return;
    // The first unit takes a full interval from this moment; time spent locked or dead doesn't
    // count.
    m_Time = engine::Time::GameTime();
    if (Extractor* model = m_Extractor.Get()) {
        model->GetGameObject()->SetActive(true);
        model->PlayUnlock(_Immediate);
        model->ExtractorActiveState(!m_IsFull);
    }
    int32_t layer = engine::LayerMask::NameToLayer("CollectCurrency");
    // A negative index means the layer name doesn't exist, and the object then keeps its layer.
    if (layer >= 0) GetGameObject()->SetLayer(layer);
    RefreshUpgrade();
    RefreshBonus();
    m_Gauge.m_Visible = true;
    RefreshCounter();
}

// ---------------------------------------------------------------------------------------
// Upgrade and bonuses

void GenerateCurrency::RefreshUpgrade() {
    if (!m_IsUnlocked) return;
    LevelUpgradeData* data = GetUpgradeData();
    if (!data) return;
    const engine::GameObject* self = GetGameObject();
    // The value is cut to a whole number before the offsets are added: 10.7 with offsets of 5 and
    // 3 gives 18.
    m_MaxCapacity = static_cast<int32_t>(std::trunc(data->GetValue(LevelUpgrade::MACHINE_SPOTS, self))) +
                    m_PermaBonusCapacityOffset + m_MachineCapacityBonus;
    // Despite its name this is the time per unit in seconds, so a smaller factor means faster
    // production: 4 s times 0.5 is one unit every 2 s.
    m_Frequency = data->GetValue(LevelUpgrade::MACHINE_FREQUENCY, self) * m_PermaBonusFrequencyFactor;
    MachineUpgrade::Refresh(m_UpgradeUI, data, self, m_IsRVAvailable);
    // At the top level the upgrade button disappears and the speed bonus button moves into its
    // place.
    if (m_UpgradeUI.m_IsMax) {
        m_UpgradeUI.m_Visible = false;
        m_SpeedBonusUI.m_LocalPos = m_WorldUpgradeUILocalPos;
        m_SpeedBonusUI.m_Offsets = m_WorldUpgradeUIOffsets;
    } else {
        m_SpeedBonusUI.m_LocalPos = m_WorldUpgradeUILocalPos;
        m_SpeedBonusUI.m_Offsets = m_WorldUpgradeUIOffsets + engine::Vector2(0.0f, m_SpeedBonusUIOffset);
    }
    RefreshCounter();
}

void GenerateCurrency::RefreshBonus() {
    MachineBonus::RefreshButton(m_SpeedBonusUI, m_IsSpeedBonusActivated, m_SpeedBonusRemTime, m_SpeedBonusDuration,
                                m_IsRVAvailable);
    onUIChanged.Invoke();
}

// Pay reports how the step was paid. If it is settled on the spot the upgrade happens here; with a
// rewarded video it happens later, when OnRewardGranted calls Upgrade.
void GenerateCurrency::OnUpgradeButton() {
    MachineUpgrade::Payment payment = MachineUpgrade::Pay(GetUpgradeData(), GetGameObject(), c_UpgradeRVName, m_IsRVAvailable,
                                                          RVCallback(this, &GenerateCurrency::OnRewardGranted),
                                                          RVCallback(this, &GenerateCurrency::OnRVFailed));
    if (MachineUpgrade::UpgradesNow(payment)) Upgrade();
}

// Takes no payment and checks none; callers reach it after the price has been settled.
void GenerateCurrency::Upgrade() {
    LevelUpgradeData* data = GetUpgradeData();
    // The listeners hear of the new level, and the model shows it, before the first text.
    MachineUpgrade::Apply(
        *this, data, {m_UpgradeTextEffect, m_UpgradeLocaKeys, true},
        [this, data] {
            onUpgrade.Invoke();
            // Reads the capacity and interval of the new level. If the stock was full and the
            // capacity grew, Update resumes production on its next run.
            RefreshUpgrade();
            if (Extractor* model = m_Extractor.Get()) model->SetLevel(data->GetLevel(GetGameObject()), false);
            RefreshCounter();
        },
        MachineUpgrade::RefreshAt::BeforeTexts, SoundManager::Instance());
}

void GenerateCurrency::OnSpeedBonusButton() {
    // A press during a running bonus is ignored, so it neither spends a ticket nor restarts the
    // countdown.
    if (m_IsSpeedBonusActivated) return;
    // A ticket is tried before an ad and starts the bonus at once. The ad route starts it from the
    // reward callback, and the failure callback is empty because nothing was changed beforehand.
    if (MachineBonus::SpendTicket(c_SpeedBonusRVName)) {
        OnActivateSpeedBonus();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !m_IsRVAvailable || ads->IsDailyRVLimitReached()) return;
    ads->ShowRV(c_SpeedBonusRVName, RVCallback(this, &GenerateCurrency::OnActivateSpeedBonus), RVCallback());
}

void GenerateCurrency::OnActivateSpeedBonus() {
    m_IsSpeedBonusActivated = true;
    // The remaining time is set, not added to, so a bonus never holds more than one full duration.
    // It is not saved and ends with the session.
    m_SpeedBonusRemTime = m_SpeedBonusDuration;
    m_SpeedBonusUI.m_IsBonusSide = true;
    RefreshGaugeColor();
    RefreshBonus();
}

void GenerateCurrency::OnPermaBonusActivated(const PermaBonusData* _Data) {
    static constexpr MachineBonus::PermaBonusKeys c_Keys{c_FrequencyBonusKey, &SaveManager::GetExtractorFrequencyMultiplier,
                                                         c_CapacityBonusKey, &SaveManager::GetExtractorCapacityOffset};
    // The values are reread from the save, and capacity and interval are recomputed only if this
    // bonus concerned the extractor.
    if (MachineBonus::ReadPermaBonus(_Data, c_Keys, m_PermaBonusFrequencyFactor, m_PermaBonusCapacityOffset))
        RefreshUpgrade();
}

void GenerateCurrency::OnPackBought(const std::string&, bool _IsMachineCapacity) {
    if (MachineBonus::ReadMachineCapacity(_IsMachineCapacity, m_MachineCapacityBonus)) RefreshUpgrade();
}

void GenerateCurrency::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    RefreshUpgrade();
    RefreshBonus();
}

// ---------------------------------------------------------------------------------------
// Trigger zones

bool GenerateCurrency::IsActive(int32_t) { return GetGameObject()->ActiveInHierarchy(); }

void GenerateCurrency::OnEnter(int32_t) {
    m_IsInUITrigger = true;
    // On a machine that isn't producing, just the presence is recorded and the buttons stay
    // hidden.
    if (m_IsGenerating) {
        m_SpeedBonusUI.m_Visible = true;
        m_UpgradeUI.m_Visible = !m_UpgradeUI.m_IsMax;
    }
    onUIChanged.Invoke();
}

void GenerateCurrency::OnExit(int32_t) {
    m_IsInUITrigger = false;
    m_SpeedBonusUI.m_Visible = false;
    m_UpgradeUI.m_Visible = false;
    onUIChanged.Invoke();
}

// Lists the designer-set members. Run-time state is left out, as Awake and Start rebuild it from
// the save and the progression.
void GenerateCurrency::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Revivable", m_Revivable);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_NeedCurrency", m_NeedCurrency);
    _Visitor.Field("m_Extractor", m_Extractor);
    _Visitor.Field("m_DisplayNeedCompletionZonePrefab", m_DisplayNeedCompletionZonePrefab);
    _Visitor.Field("m_UpgradeTextEffect", m_UpgradeTextEffect);
    _Visitor.Field("m_GenerateCurrencyUIPrefab", m_GenerateCurrencyUIPrefab);
    _Visitor.Field("m_WorldUpgradeUIPrefab", m_WorldUpgradeUIPrefab);
    _Visitor.Field("m_SpeedBonusUIPrefab", m_SpeedBonusUIPrefab);
    _Visitor.Field("m_GenerateCurrencyUILocalPos", m_GenerateCurrencyUILocalPos);
    _Visitor.Field("m_GenerateCurrencyUIOffsets", m_GenerateCurrencyUIOffsets);
    _Visitor.Field("m_WorldUpgradeUILocalPos", m_WorldUpgradeUILocalPos);
    _Visitor.Field("m_WorldUpgradeUIOffsets", m_WorldUpgradeUIOffsets);
    _Visitor.Field("m_SpeedBonusUIOffset", m_SpeedBonusUIOffset);
    _Visitor.Field("m_UpgradeLocaKeys", m_UpgradeLocaKeys);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeData_AB", m_UpgradeData_AB);
    _Visitor.Field("m_SpeedBonusLocaKey", m_SpeedBonusLocaKey);
    _Visitor.Field("m_SpeedBonusDurationLocaKey", m_SpeedBonusDurationLocaKey);
    _Visitor.Field("m_SpeedBonusDuration", m_SpeedBonusDuration);
    _Visitor.Field("m_SpeedBonusFactor", m_SpeedBonusFactor);
}
