/*
 * Runs a repairable machine that uses up input stock to make one product per timed cycle. Update
 * drives it: it counts down the speed bonus, then either advances the running cycle or starts one
 * when inputs and output allow. RefreshUpgrade turns progression level and permanent bonuses into
 * capacity and cycle time, and has to run after a change to any of them. The two buttons are not
 * touched directly: methods edit m_UpgradeUI and m_SpeedBonusUI, then invoke onUIChanged, which
 * redraws both. Payments and rewarded videos come back through callbacks into Upgrade and
 * OnActivateSpeedBonus.
 */
#include "gameplay/world/Converter.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/HoldCurrencies.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/MachineBonus.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldUpgradeUI.h"

OUTPOST_REGISTER_COMPONENT(Converter)

using engine::Mathf;

namespace {
// These keys are paired with their SaveManager getters in OnPermaBonusActivated.
constexpr const char* c_SpeedBonusKey = "PermaBonus_ConverterSpeedMultiplier";
constexpr const char* c_CapacityBonusKey = "PermaBonus_ConverterCapacity";
}  // namespace

// ---------------------------------------------------------------------------------------
// Life cycle

void Converter::Awake() {
    // Bonuses already earned are read from the save here; later changes arrive through the
    // listeners set up at the end.
    Revivable_Repairable::Awake();
    if (SaveManager* save = SaveManager::Instance()) {
        m_PermaBonusSpeedMultiplierFactor = save->GetConverterSpeedMultiplier();
        m_PermaBonusCapacityOffset = save->GetConverterCapacityOffset();
        m_MachineCapacityOffset = save->GetMachineCapacityOffset();
    }
    // SetDurationInForce divides by this factor, so zero or a negative value must not get past
    // this point.
    if (m_SpeedBonusFactor <= 0.0f) {
        engine::Debug::LogError("[Converter] " + Name() + " has a speed bonus factor of 0 or less; using 1");
        m_SpeedBonusFactor = 1.0f;
    }
    // Gives a locked machine a usable cycle time, as RefreshUpgrade does nothing until the
    // progression is unlocked.
    m_RGenDuration = UnboostedDuration();

    HoldCurrencies_Pickable* output = m_TargetZone.Get();
    CurrencyData* product = output ? output->m_CurrencyHolded.Get() : nullptr;
    if (!product) engine::Debug::LogError("[Converter] " + Name() + " has no output stockpile or product");
    // Purely a display copy of the product, placed in the container that Update keeps turning. It
    // is not part of any stockpile.
    if (product && product->m_Prefab && m_CurrencyContainer) {
        if (Currency* item = engine::Instantiate(product->m_Prefab, m_CurrencyContainer.Get())) {
            item->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            item->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            item->SetPassive();
            m_DisplayItem = item->GetGameObject();
        }
    }

    m_UpgradeUI.m_Visible = false;
    m_SpeedBonusUI.m_Visible = false;
    MachineBonus::SetTexts(m_SpeedBonusUI, m_SpeedBonusLocaKey, m_SpeedBonusDurationLocaKey, m_SpeedBonusDuration);
    m_SpeedBonusUI.m_IsBonusSide = false;
    m_SpeedBonusUI.m_LocalPos = m_SpeedBonusUILocalPos;
    m_SpeedBonusUI.m_Offsets = m_SpeedBonusUIOffsets;
    // The state records are filled in before this call because CreateButtons draws them straight
    // away.
    CreateButtons();

    MachineBonus::Listen(
        m_PackListener, [this](const std::string& _Name, bool _IsMachineCapacity) { OnPackBought(_Name, _IsMachineCapacity); },
        m_PermaBonusListener, [this](const PermaBonusData* _Data) { OnPermaBonusActivated(_Data); });
    // Every change of the stack, not only of money: the steps are priced in carried
    // resources, and the button must show when they can be paid.
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); },
                                  [this] {
                                      RefreshUpgrade();
                                      RefreshBonus();
                                  });
}

// The unlock state and video availability are read first, since the two refreshes depend on them.
void Converter::Start() {
    LevelUpgradeData* data = m_UpgradeData.Get();
    m_IsUnlocked = data && data->IsUnlocked(GetGameObject());
    AdManager* ads = AdManager::Instance();
    m_IsRVAvailable = ads && ads->IsRVAvailable();
    RefreshUpgrade();
    RefreshBonus();
    m_UpgradeWatch.WatchRV([this](bool _Available) { OnRVAvailableChanged(_Available); });
}

// The subscribed lambdas capture this, so each subscription has to end with the object.
void Converter::OnDestroy() {
    Revivable_Repairable::OnDestroy();
    m_UpgradeWatch.Stop();
    m_PermaBonusListener.Unsubscribe();
    m_PackListener.Unsubscribe();
    m_UIListener.Unsubscribe();
    m_UpgradeButtonListener.Unsubscribe();
    m_BonusButtonListener.Unsubscribe();
}

// The buttons are drawn from the state records whenever these change.
void Converter::CreateButtons() {
    // A button that could not be placed is simply left out: its reference stays empty and
    // ApplyButtons passes over it.
    if (WorldUpgradeUI* button = MachineBonus::PlaceButton(m_WorldUpgradeUIPrefab, GetTransform(), m_WorldUpgradeUILocalPos,
                                                           m_WorldUpgradeUIOffsets, c_UpgradeRVName, false)) {
        m_WorldUpgradeUI = button;
        m_UpgradeButtonListener = button->onButton.Subscribe([this] { OnUpgradeButton(); });
    }
    if (WorldBonusUI* button = MachineBonus::PlaceButton(m_SpeedBonusUIPrefab, GetTransform(), m_SpeedBonusUILocalPos,
                                                         m_SpeedBonusUIOffsets, c_SpeedBonusRVName, false)) {
        button->EnableRVContainer();
        m_SpeedBonusButton = button;
        m_BonusButtonListener = button->onButton.Subscribe([this] { OnSpeedBonusButton(); });
    }
    m_UIListener = onUIChanged.Subscribe([this] { ApplyButtons(); });
    // The subscription reacts only to later changes, so the first drawing is done by hand.
    ApplyButtons();
}

void Converter::ApplyButtons() {
    if (WorldUpgradeUI* button = m_WorldUpgradeUI.Get()) button->Apply(m_UpgradeUI);
    if (WorldBonusUI* button = m_SpeedBonusButton.Get()) button->Apply(m_SpeedBonusUI);
}

// ---------------------------------------------------------------------------------------
// Production

void Converter::SetDurationInForce() {
    // Starts again from the unboosted time on each call, so repeated calls do not stack the bonus:
    // 5 s with a multiplier of 0.8 gives 4 s, and a bonus factor of 2 makes it 2 s. A cycle under
    // way keeps its elapsed m_Time, so at 3 s of 4 it finishes on the next Update once the bonus
    // starts.
    m_RGenDuration = UnboostedDuration();
    if (m_IsSpeedBonusActivated) m_RGenDuration /= m_SpeedBonusFactor;
}

// Only checks; the inputs are taken in EndCycle. A machine without needs passes the loop and
// depends on output space alone. Update relies on a true result meaning that every input reference
// is set.
bool Converter::CanStartCycle() {
    HoldCurrencies_Pickable* output = m_TargetZone.Get();
    if (!output) return false;
    for (const Need& need : m_Needs) {
        HoldCurrencies* input = need.m_HoldCurrencies.Get();
        if (!input || input->GetQuantity() < need.m_Count) return false;
    }
    return output->GetQuantity() < output->GetMaxCapacity();
}

void Converter::Update() {
    Revivable_Repairable::Update();
    if (m_CurrencyContainer) {
        const float angle = m_ContainerRotSpeed * engine::Time::DeltaTime();
        // The new turn is multiplied on the left, so the container spins about the world's up axis
        // however it is tilted. This goes on even before the machine is repaired.
        m_CurrencyContainer->SetRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()) *
                                         m_CurrencyContainer->Rotation());
    }
    if (!m_IsRepaired) return;

    // The bonus runs on the clock, not on output: its time passes even while the machine waits for
    // input.
    if (m_IsSpeedBonusActivated) {
        m_SpeedBonusRemTime -= engine::Time::DeltaTime();
        RefreshBonus();
        if (m_SpeedBonusRemTime <= 0.0f) EndSpeedBonus();
    }

    HoldCurrencies_Pickable* output = m_TargetZone.Get();
    // This return also protects the division by m_RGenDuration below.
    if (m_RGenDuration <= 0.0f) {
        // A content error (a step without its time): nothing is produced rather than a unit per frame.
        if (!m_ReportedBadDuration)
            engine::Debug::LogError("[Converter] " + Name() + " has a production time of 0 or less");
        m_ReportedBadDuration = true;
        return;
    }
    if (m_IsGenerating) {
        m_Time += engine::Time::DeltaTime();
        const float fill = Mathf::Clamp01(m_Time / m_RGenDuration);
        if (output) output->SetFillAmount(fill);
        // The animation takes the second half of the cycle: with 4 s it starts at 2 s. The running
        // check keeps the following frames from starting another.
        if (!m_GenerationCoroutine.IsRunning() && m_Time >= 0.5f * m_RGenDuration)
            m_GenerationCoroutine = StartRoutine(GenerationCoroutine());
        // The next cycle can start on the following Update at the earliest, and from zero, so time
        // beyond the end of this one is not carried over.
        if (m_Time >= m_RGenDuration) EndCycle();
    } else if (CanStartCycle()) {
        // No null check is needed, as CanStartCycle has just found each input present.
        for (const Need& need : m_Needs) need.m_HoldCurrencies->UpdateVisualCount();
        m_Time = 0.0f;
        m_IsGenerating = true;
    }
}

// Inputs are charged and the product is added at the same moment, so a cycle cut short has cost
// nothing.
void Converter::EndCycle() {
    m_IsGenerating = false;
    for (const Need& need : m_Needs)
        if (HoldCurrencies* input = need.m_HoldCurrencies.Get()) input->TookCurrency(need.m_Count, true);
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) {
        output->AddCurrency(1, true);
        output->SetFillAmount(0.0f);
    }
}

// Moves a passive copy of the product from the starting point to the ending point and shrinks it
// away at the end. It is only for show; the real unit is added by EndCycle.
engine::Routine Converter::GenerationCoroutine() {
    HoldCurrencies_Pickable* output = m_TargetZone.Get();
    CurrencyData* product = output ? output->m_CurrencyHolded.Get() : nullptr;
    Currency* item = product && product->m_Prefab ? engine::Instantiate(product->m_Prefab, GetTransform()) : nullptr;
    if (!item) co_return;
    item->SetPassive();
    // The transform below is a raw pointer, so this reference is tested after each wait, in case
    // the item was destroyed in between.
    engine::Ref<engine::GameObject> shown(item->GetGameObject());
    engine::Transform* transform = item->GetTransform();
    transform->SetLocalScale(m_AnimationScale);
    transform->SetLocalRotation(engine::Quaternion::Euler(m_AnimationRotation));
    float t = 0.0f;
    while (t < 1.0f) {
        // Read anew each frame, so the animation changes pace when the speed bonus starts or ends
        // midway. A duration of zero finishes it at once.
        const float half = 0.5f * m_RGenDuration;
        t += half > 0.0f ? engine::Time::DeltaTime() / half : 1.0f;
        if (!shown) co_return;
        if (m_AnimationStartingPoint && m_AnimationEndingPoint) {
            transform->SetPosition(engine::Vector3::Lerp(m_AnimationStartingPoint->Position(),
                                                         m_AnimationEndingPoint->Position(),
                                                         Mathf::Clamp01(m_AnimationCurve.Evaluate(t))));
        }
        if (t > m_AnimationScaleDownPercent) {
            const float span = 1.0f - m_AnimationScaleDownPercent;
            // Maps the last stretch of the animation to 0..1: with a threshold of 0.8, t = 0.9
            // gives 0.5 and the item is at half its scale. The threshold is a fraction, not a
            // number out of 100.
            const float k = span > 0.0f ? Mathf::Clamp01((t - m_AnimationScaleDownPercent) / span) : 1.0f;
            transform->SetLocalScale(engine::Vector3::Lerp(m_AnimationScale, engine::Vector3::Zero(), k));
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    if (shown) engine::Object::Destroy(shown.Get());
    m_GenerationCoroutine = {};
}

// ---------------------------------------------------------------------------------------
// Repair

void Converter::RefreshState() {
    // Both kinds of stockpile are usable only while the machine is repaired.
    Revivable_Repairable::RefreshState();
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) output->SetEnabled(m_IsRepaired);
    for (const Need& need : m_Needs)
        if (HoldCurrencies* input = need.m_HoldCurrencies.Get()) input->SetEnabled(m_IsRepaired);
}

// Completes the repair. The progression is unlocked before the refreshes, because RefreshUpgrade
// returns early while m_IsUnlocked is false.
void Converter::Validate() {
    Revivable_Repairable::Validate();
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) output->SetEnabled(true);
    for (const Need& need : m_Needs)
        if (HoldCurrencies* input = need.m_HoldCurrencies.Get()) input->SetEnabled(true);
    if (IAPManager* shop = IAPManager::Instance()) shop->SetPendingIAPPopUp("UnlockedConverter");
    if (BonusManager* bonus = BonusManager::Instance()) bonus->MachineBuildOrCollectedFrom(GetTransform()->Position());
    if (LevelUpgradeData* data = m_UpgradeData.Get()) {
        data->Unlock(GetGameObject());
        m_IsUnlocked = true;
    }
    RefreshUpgrade();
    RefreshBonus();
    // Covers a trigger that was entered before the repair finished, so the buttons need no second
    // OnEnter.
    if (m_IsInUITrigger) ShowButtons(true);
}

// The speed bonus needs only a repaired machine, so it is offered even when there is no upgrade to
// show.
void Converter::ShowButtons(bool _Show) {
    m_SpeedBonusUI.m_Visible = _Show && m_IsRepaired;
    // A locked progression has no upgrade to offer.
    m_UpgradeUI.m_Visible = _Show && m_IsRepaired && m_IsUnlocked && !m_UpgradeUI.m_IsMax;
    onUIChanged.Invoke();
}

void Converter::OnEnter(int32_t _Index) {
    Revivable_Repairable::OnEnter(_Index);
    ShowButtons(true);
}

void Converter::OnExit(int32_t _Index) {
    Revivable_Repairable::OnExit(_Index);
    ShowButtons(false);
}

// ---------------------------------------------------------------------------------------
// Upgrade and bonuses

void Converter::RefreshUpgrade() {
    // While locked, the stockpiles keep their own capacity and m_GenDuration its designer value.
    // Bonus offsets received meanwhile are stored and count from the first refresh after
    // unlocking.
    if (!m_IsUnlocked) return;
    LevelUpgradeData* data = m_UpgradeData.Get();
    if (!data) return;
    const engine::GameObject* self = GetGameObject();
    // The level's value is cut to a whole number before the offsets are added: 6.9 with offsets 2
    // and 5 gives 13. Inputs and output share this one capacity.
    const int32_t capacity = static_cast<int32_t>(std::trunc(data->GetValue(LevelUpgrade::MACHINE_SPOTS, self))) +
                             m_PermaBonusCapacityOffset + m_MachineCapacityOffset;
    // Overwrites the designer value with the level's time, so the duration in force has to be
    // worked out again right after.
    m_GenDuration = data->GetValue(LevelUpgrade::MACHINE_FREQUENCY, self);
    SetDurationInForce();
    for (const Need& need : m_Needs) {
        if (HoldCurrencies* input = need.m_HoldCurrencies.Get()) {
            input->SetMaxCapacity(capacity);
            input->SetCurrencyCount();
        }
    }
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) {
        output->SetMaxCapacity(capacity);
        output->SetCurrencyCount();
    }
    MachineUpgrade::Refresh(m_UpgradeUI, data, self, m_IsRVAvailable);
    // The bonus button takes the upgrade button's place once the last level is reached; until then
    // it is shifted from there by its own y offset. With offsets (0, 1) and (3, 2) it ends up at
    // (0, 3), the x of 3 being ignored.
    m_SpeedBonusUI.m_LocalPos = m_WorldUpgradeUILocalPos;
    if (m_UpgradeUI.m_IsMax) {
        m_UpgradeUI.m_Visible = false;
        m_SpeedBonusUI.m_Offsets = m_WorldUpgradeUIOffsets;
    } else {
        m_SpeedBonusUI.m_Offsets = m_WorldUpgradeUIOffsets + engine::Vector2(0.0f, m_SpeedBonusUIOffsets.y);
        m_UpgradeUI.m_Visible = m_IsInUITrigger && m_IsRepaired;
    }
    onUIChanged.Invoke();
}

// Called on each Update while the bonus runs, so that the button follows the remaining time.
void Converter::RefreshBonus() {
    MachineBonus::RefreshButton(m_SpeedBonusUI, m_IsSpeedBonusActivated, m_SpeedBonusRemTime, m_SpeedBonusDuration,
                                m_IsRVAvailable);
    onUIChanged.Invoke();
}

void Converter::OnUpgradeButton() {
    // Nothing is charged before the progression is unlocked (the button is hidden then).
    if (!m_IsUnlocked || !m_IsRepaired) return;
    // Either the payment settles at once and Upgrade runs here, or the upgrade is left to the
    // OnRewardGranted callback.
    MachineUpgrade::Payment payment = MachineUpgrade::Pay(m_UpgradeData.Get(), GetGameObject(), c_UpgradeRVName,
                                                          m_IsRVAvailable, RVCallback(this, &Converter::OnRewardGranted),
                                                          RVCallback(this, &Converter::OnRVFailed));
    if (MachineUpgrade::UpgradesNow(payment)) Upgrade();
}

// Reached from the button as well as from the video reward, so the unlock is tested here too.
void Converter::Upgrade() {
    if (!m_IsUnlocked) return;
    // The stockpiles take their new capacity before the first text shows.
    MachineUpgrade::Apply(*this, m_UpgradeData.Get(), {m_UpgradeTextEffect, m_UpgradeLocaKeys, true},
                          [this] { RefreshUpgrade(); }, MachineUpgrade::RefreshAt::BeforeTexts, SoundManager::Instance());
}

// A ticket is spent first if there is one; otherwise a video is shown and the bonus starts from
// its reward callback. A press during a running bonus is ignored.
void Converter::OnSpeedBonusButton() {
    if (m_IsSpeedBonusActivated || !m_IsRepaired) return;
    if (MachineBonus::SpendTicket(c_SpeedBonusRVName)) {
        OnActivateSpeedBonus();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->ShowRV(c_SpeedBonusRVName, RVCallback(this, &Converter::OnActivateSpeedBonus), RVCallback());
}

// The flag is set before SetDurationInForce, which reads it. The remaining time is set to the full
// duration, not added to.
void Converter::OnActivateSpeedBonus() {
    m_IsSpeedBonusActivated = true;
    m_SpeedBonusRemTime = m_SpeedBonusDuration;
    // Inputs are topped up to capacity one unit at a time, which relies on each AddCurrency
    // raising GetQuantity.
    for (const Need& need : m_Needs) {
        HoldCurrencies* input = need.m_HoldCurrencies.Get();
        if (!input) continue;
        while (input->GetQuantity() < input->GetMaxCapacity()) input->AddCurrency(1, true);
    }
    SetDurationInForce();
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) output->SetProductionBoosted(true);
    m_SpeedBonusUI.m_IsBonusSide = true;
    RefreshBonus();
}

// Undoes the boost but leaves the units that filled the inputs. A cycle in progress keeps its
// elapsed time, so 1.5 s of 2 becomes 1.5 s of 4 and the fill drops from 75% to 37.5%.
void Converter::EndSpeedBonus() {
    m_IsSpeedBonusActivated = false;
    SetDurationInForce();
    if (HoldCurrencies_Pickable* output = m_TargetZone.Get()) output->SetProductionBoosted(false);
    m_SpeedBonusUI.m_IsBonusSide = false;
    RefreshBonus();
}

void Converter::OnPermaBonusActivated(const PermaBonusData* _Data) {
    // Each key stands next to the getter that reads its current value from the save, so a pair
    // must be changed together.
    static constexpr MachineBonus::PermaBonusKeys c_Keys{c_SpeedBonusKey, &SaveManager::GetConverterSpeedMultiplier,
                                                         c_CapacityBonusKey, &SaveManager::GetConverterCapacityOffset};
    if (MachineBonus::ReadPermaBonus(_Data, c_Keys, m_PermaBonusSpeedMultiplierFactor, m_PermaBonusCapacityOffset))
        RefreshUpgrade();
}

// The pack's name plays no part; only the capacity flag decides whether the offset is read again.
void Converter::OnPackBought(const std::string&, bool _IsMachineCapacity) {
    if (MachineBonus::ReadMachineCapacity(_IsMachineCapacity, m_MachineCapacityOffset)) RefreshUpgrade();
}

void Converter::OnRVAvailableChanged(bool _Available) {
    // Stored first, as both refreshes pass it on to the button states.
    m_IsRVAvailable = _Available;
    RefreshUpgrade();
    RefreshBonus();
}

void Converter::Fields(engine::FieldVisitor& _Visitor) {
    // Only the designer-set members are visited, after those of the base. Run-time state such as
    // m_Time is left out, so a new designer-set member needs its own line here.
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_Needs", m_Needs);
    _Visitor.Field("m_TargetZone", m_TargetZone);
    _Visitor.Field("m_CurrencyContainer", m_CurrencyContainer);
    _Visitor.Field("m_ContainerRotSpeed", m_ContainerRotSpeed);
    _Visitor.Field("m_GenDuration", m_GenDuration);
    _Visitor.Field("m_AnimationStartingPoint", m_AnimationStartingPoint);
    _Visitor.Field("m_AnimationEndingPoint", m_AnimationEndingPoint);
    _Visitor.Field("m_AnimationCurve", m_AnimationCurve);
    _Visitor.Field("m_AnimationRotation", m_AnimationRotation);
    _Visitor.Field("m_AnimationScale", m_AnimationScale);
    _Visitor.Field("m_AnimationScaleDownPercent", m_AnimationScaleDownPercent);
    _Visitor.Field("m_UpgradeTextEffect", m_UpgradeTextEffect);
    _Visitor.Field("m_WorldUpgradeUIPrefab", m_WorldUpgradeUIPrefab);
    _Visitor.Field("m_WorldUpgradeUILocalPos", m_WorldUpgradeUILocalPos);
    _Visitor.Field("m_WorldUpgradeUIOffsets", m_WorldUpgradeUIOffsets);
    _Visitor.Field("m_SpeedBonusUIPrefab", m_SpeedBonusUIPrefab);
    _Visitor.Field("m_SpeedBonusUILocalPos", m_SpeedBonusUILocalPos);
    _Visitor.Field("m_SpeedBonusUIOffsets", m_SpeedBonusUIOffsets);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeLocaKeys", m_UpgradeLocaKeys);
    _Visitor.Field("m_SpeedBonusLocaKey", m_SpeedBonusLocaKey);
    _Visitor.Field("m_SpeedBonusDurationLocaKey", m_SpeedBonusDurationLocaKey);
    _Visitor.Field("m_SpeedBonusDuration", m_SpeedBonusDuration);
    _Visitor.Field("m_SpeedBonusFactor", m_SpeedBonusFactor);
}
