// The bonus manager's life, its frame loop, activations and the timed bonuses.
#include "monetisation/Bonus/BonusManager.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/BubbleSpot.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/Bonus.h"
#include "monetisation/Bonus/BonusCurrencyPack.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/IAPBonus.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Bonus/RVBonus_SpaceCapsule.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "ui/Views/ProgressionView.h"

OUTPOST_REGISTER_COMPONENT(BonusManager)

float BonusManager::TimedBonus::UpdateTime() {
    // Moves the clock on and returns the elapsed share, so it must run once per frame for each
    // entry. The result is not clamped: 45 s of 60 gives 0.75, and 1 or more means finished. A
    // lost asset or a duration of zero or less gives 1, which ends the bonus at once.
    m_Time += engine::Time::DeltaTime();
    const RVBonusData* data = m_BonusData.Get();
    const float duration = data ? data->GetDuration() : 0.0f;
    return duration > 0.0f ? m_Time / duration : 1.0f;
}

// --- Life -------------------------------------------------------------------------------

void BonusManager::Awake() {
    m_Player = Player::Instance();
    m_PermaBonuses.clear();
    for (PermaBonusData* data : engine::Resources::LoadAll<PermaBonusData>(c_PermaBonusFolder))
        if (data) m_PermaBonuses.emplace_back(data);
    // The grind subscription needs the player to exist by now; without one it is skipped.
    if (Player* player = m_Player.Get())
        m_GrindListener = player->onGrindCurrency.Subscribe([this](IGrindable* _G) { OnGrindCurrency(_G); });
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void BonusManager::Start() {
    // The shop may come later in the scene than this manager: heard from the first frame.
    if (IAPManager* shop = IAPManager::Instance()) m_SubListener = shop->onSubBought.Subscribe([this] { OnSubBought(); });
    if (AdManager* ads = AdManager::Instance()) {
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVListener = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRewardedVideoAvailable(_A); });
    }
}

void BonusManager::OnDestroy() {
    // Running times are written while the list is still whole, so the next scene resumes from this
    // moment and not from the last one-second save.
    SaveTimedBonuses();
    m_GrindListener.Unsubscribe();
    m_PhaseListener.Unsubscribe();
    m_SubListener.Unsubscribe();
    m_RVListener.Unsubscribe();
    m_CapsuleOver.Unsubscribe();
    // This override replaces the singleton's own OnDestroy, so the base has to be called by hand.
    SingletonMB<BonusManager>::OnDestroy();
}

void BonusManager::OnApplicationPause(bool _Paused) {
    // A mobile system may end a paused app without any quit call, so the pause is a point where
    // the times must be saved.
    if (_Paused) SaveTimedBonuses();
}

void BonusManager::OnApplicationQuit() { SaveTimedBonuses(); }

void BonusManager::OnRewardedVideoAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    RefreshPermaButtons();
}

void BonusManager::OnSubBought() {
    // Only the HUD row goes away. The entry stays in the list, keeps counting and ends through
    // UpdateTimedBonuses like the others.
    for (const TimedBonus& timed : m_TimedBonuses)
        if (RVBonusData* data = timed.m_BonusData.Get(); data && data->m_BonusKey == "HoverboardTimed")
            if (ProgressionView* hud = ProgressionView::Instance()) hud->UnregisterBonus(data);
}

// Runs at each LOADING phase, so changed tunables take effect there and the asteroid and capsule
// timers start over.
void BonusManager::ReadTunables() {
    m_GlobalDelay = static_cast<float>(DVR::GCD_GRIND_UPGRADE());
    m_BagUpgradeRVBonusProba = static_cast<float>(DVR::RV_PROBAPROC_BAGBONUS());
    m_BagUpgradeRVBonusDelay = static_cast<float>(DVR::RV_DELAY_BAGBONUS());
    m_BagUpgradeRVBonusBagThreshold = static_cast<float>(DVR::RV_BAGTHRESHOLD_BAGBONUS());
    m_GoldenRVBonusProba = static_cast<float>(DVR::RV_PROBAPROC_GOLDENBONUS());
    m_GoldenRVBonusDelay = static_cast<float>(DVR::RV_DELAY_GOLDENBONUS());
    m_GoldenRVBonusBagThreshold = static_cast<float>(DVR::RV_BAGTHRESHOLD_GOLDENBONUS());
    // One tunable feeds all three purchase bonuses, so their chances cannot be tuned apart; the
    // delay below works the same way.
    m_BagUpgradeIAPBonusProba = m_ToolUpgradeIAPBonusProba = m_MachineCapacityIAPBonusProba =
        static_cast<float>(DVR::RV_PROBAPROC_IAPBONUS());
    m_BagUpgradeIAPBonusDelay = m_ToolUpgradeIAPBonusDelay = m_MachineCapacityIAPBonusDelay =
        static_cast<float>(DVR::RV_DELAY_IAPBONUS());
    m_BagUpgradeIAPBagThreshold = m_ToolUpgradeIAPBonusBagThreshold =
        static_cast<float>(DVR::RV_BAGTHRESHOLD_IAPBONUS());
    m_BonusCurrencyPackEnabled = DVR::RV_ASTEROIDS_ON_OFF();
    // The start delay carries the frequency multiplier once; the delay between asteroids
    // takes it at each restart of the countdown (UpdateAsteroid), with its current value.
    float multiplier = 1.0f;
    if (SaveManager* save = SaveManager::Instance()) multiplier = save->GetAsteroidFrequencyMultiplier();
    // A multiplier of 0.5 turns a start delay of 60 s into 30 s; with no save it stays 1 and the
    // delay is unchanged.
    m_BonusCurrencyPackStartDelay = multiplier * static_cast<float>(DVR::RV_ASTEROIDS_STARTDELAY());
    m_BonusCurrencyPackDelay = static_cast<float>(DVR::RV_ASTEROIDS_DELAY());
    m_CurrencyPackDelay = m_BonusCurrencyPackStartDelay;
    m_timeSinceLastSpaceCapsule = 0.0f;
}

void BonusManager::OnGamePhaseChanged(GamePhase, GamePhase _New) {
    if (_New == GamePhase::LOADING) ReadTunables();
    if (_New == GamePhase::GAME) {
        m_IsPlaying = true;
        // The flag limits the restore to the first GAME phase of this manager. Without it, each
        // return to GAME would go through the saved bonuses again.
        if (!m_TimedRestored) {
            m_TimedRestored = true;
            RestoreTimedBonuses();
        }
    }
    // Phases other than GAME and WAITING_TO_LAUNCH leave m_IsPlaying as it was.
    if (_New == GamePhase::WAITING_TO_LAUNCH) m_IsPlaying = false;
}

void BonusManager::Update() {
    // Outside play the cooldowns and timed bonuses stand still, and the play time starts again
    // from 0.
    if (!m_IsPlaying) {
        m_playTime = 0.0f;
        return;
    }
    const float dt = engine::Time::DeltaTime();
    m_playTime += dt;
    if (m_IsGlobalWaiting) {
        m_GlobalRemTime -= dt;
        if (m_GlobalRemTime <= 0.0f) m_IsGlobalWaiting = false;
    }
    // The slots have different types, so they are cast to their common base to fit one list. Each
    // slot should hold its own asset: one placed in two slots would be counted down twice per
    // frame.
    for (BonusData* data :
         {static_cast<BonusData*>(m_BagUpgradeRVBonus.Get()), static_cast<BonusData*>(m_GoldenBagRVBonus.Get()),
          static_cast<BonusData*>(m_GoldenPickaxeRVBonus.Get()), static_cast<BonusData*>(m_BagUpgradeIAPBonus.Get()),
          static_cast<BonusData*>(m_ToolUpgradeIAPBonus.Get()),
          static_cast<BonusData*>(m_MachineCapacityIAPBonus.Get()),
          static_cast<BonusData*>(m_NoMoreTimedBubbleIAPBonus.Get())})
        if (data && !data->IsAvailable()) data->WaitingLoop();
    UpdateTimedBonuses();
    UpdateAsteroid();
    UpdateSpaceCapsule();
}

// --- Activation ---------------------------------------------------------------------------

void BonusManager::ActivateBonus(Bonus* _Bonus) {
    if (!_Bonus) return;
    BonusData* data = _Bonus->GetData();
    if (!data) return;
    auto* rv = dynamic_cast<RVBonusData*>(data);
    // Starts before the event goes out, so listeners already find the bonus running. The removal
    // loop below also relies on the active flag this sets.
    if (rv && rv->m_IsTimed) StartTimedBonus(rv, 0.0f);
    engine::Vector3 position;
    if (Player* player = m_Player.Get()) position = player->GetTransform()->Position();
    // The last argument is true for a start; UpdateTimedBonuses sends false when a timed bonus
    // ends. Without a player the position keeps its default value.
    onBonusActivated.Invoke(_Bonus, data, position, true);
    // Drops references whose pickup is already gone before the list is walked.
    std::erase_if(m_Bonuses, [](const engine::Ref<Bonus>& _B) { return !_B; });
    // Walks a copy, so a removal that changes m_Bonuses cannot upset the loop.
    for (const engine::Ref<Bonus>& live : std::vector<engine::Ref<Bonus>>(m_Bonuses)) {
        Bonus* bonus = live.Get();
        if (!bonus || bonus == _Bonus) continue;
        const auto* liveData = dynamic_cast<const RVBonusData*>(bonus->GetData());
        // The test looks at the data of the pickup on the ground, not at the bonus just activated.
        // Opening a chest while a flagged timed bonus runs therefore also removes the pickups of
        // that timed kind.
        if (liveData && liveData->IsTimeActive() && liveData->m_DestroySameBonus) bonus->Remove();
    }
    if (data->m_BonusKey == "BagUpgrade")
        if (SaveManager* save = SaveManager::Instance()) save->AddRVBagUpgradeTaken();
}

// Activation with no pickup behind it: listeners get a null Bonus and must take the kind from the
// data. The loop below has no pickup to spare, so each one that meets the test is removed.
void BonusManager::ActivateBonus(BonusData* _BonusData) {
    if (!_BonusData) return;
    auto* rv = dynamic_cast<RVBonusData*>(_BonusData);
    if (rv && rv->m_IsTimed) StartTimedBonus(rv, 0.0f);
    engine::Vector3 position;
    if (Player* player = m_Player.Get()) position = player->GetTransform()->Position();
    onBonusActivated.Invoke(nullptr, _BonusData, position, true);
    std::erase_if(m_Bonuses, [](const engine::Ref<Bonus>& _B) { return !_B; });
    for (const engine::Ref<Bonus>& live : std::vector<engine::Ref<Bonus>>(m_Bonuses)) {
        Bonus* bonus = live.Get();
        const auto* liveData = bonus ? dynamic_cast<const RVBonusData*>(bonus->GetData()) : nullptr;
        if (liveData && liveData->IsTimeActive() && liveData->m_DestroySameBonus) bonus->Remove();
    }
    if (_BonusData->m_BonusKey == "BagUpgrade")
        if (SaveManager* save = SaveManager::Instance()) save->AddRVBagUpgradeTaken();
}

bool BonusManager::IsTimedBonusRunning(const std::string& _Key) const {
    // Compares keys, while StartTimedBonus compares assets, so two timed assets with the same key
    // count as one here.
    return std::any_of(m_TimedBonuses.begin(), m_TimedBonuses.end(), [&_Key](const TimedBonus& _T) {
        return _T.m_BonusData && _T.m_BonusData->m_BonusKey == _Key;
    });
}

// --- Timed bonuses ------------------------------------------------------------------------

void BonusManager::StartTimedBonus(RVBonusData* _Data, float _Elapsed) {
    auto running = std::find_if(m_TimedBonuses.begin(), m_TimedBonuses.end(),
                                [_Data](const TimedBonus& _T) { return _T.m_BonusData.Get() == _Data; });
    // A bonus already running is restarted, not extended: a 60 s bonus taken again after 40 s has
    // 60 s left, not 80. No second entry or HUD row is made.
    if (_Data->IsTimeActive() && running != m_TimedBonuses.end()) {
        running->m_Time = _Elapsed;
        SaveTimedBonus(*running);
        return;
    }
    TimedBonus timed;
    timed.m_BonusData = _Data;
    timed.m_Time = _Elapsed;
    _Data->Activate();
    _Data->m_IsAvailable = false;
    if (ProgressionView* hud = ProgressionView::Instance()) hud->RegisterBonus(_Data);
    m_TimedBonuses.push_back(timed);
    // Saved at once instead of waiting for the one-second save, so a bonus cut off within its
    // first second can still be resumed.
    SaveTimedBonus(timed);
}

void BonusManager::UpdateTimedBonuses() {
    ProgressionView* hud = ProgressionView::Instance();
    // One clock serves all entries, which limits the writes to about one round per second instead
    // of one per frame.
    m_TimedSaveClock += engine::Time::DeltaTime();
    const bool save = m_TimedSaveClock >= 1.0f;
    if (save) m_TimedSaveClock = 0.0f;
    // The index moves on only for an entry that stays; after an erase the next entry has slid into
    // the same place.
    for (size_t i = 0; i < m_TimedBonuses.size();) {
        TimedBonus& timed = m_TimedBonuses[i];
        RVBonusData* data = timed.m_BonusData.Get();
        if (!data) {
            m_TimedBonuses.erase(m_TimedBonuses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float ratio = timed.UpdateTime();
        if (hud) hud->SetBonusFill(data, std::clamp(ratio, 0.0f, 1.0f));
        // On a 60 s bonus the flashing starts just after 57 s. The flag makes the HUD call happen
        // once per entry.
        if (ratio > 0.95f && !timed.m_IsFlashing) {
            timed.m_IsFlashing = true;
            if (hud) hud->SetBonusFlashing(data);
        }
        // The entry and its saved keys are gone before listeners hear of the end, so
        // IsTimedBonusRunning no longer counts it and a listener may start a new bonus. That could
        // move the vector's storage, so timed must not be used after the erase; data points to the
        // asset and does not depend on the entry.
        if (ratio >= 1.0f) {
            if (hud) hud->UnregisterBonus(data);
            data->Deactivate();
            data->SetAvailable();
            ForgetTimedBonus(data->m_BonusKey);
            m_TimedBonuses.erase(m_TimedBonuses.begin() + static_cast<std::ptrdiff_t>(i));
            onBonusActivated.Invoke(nullptr, data, engine::Vector3::Zero(), false);
            continue;
        }
        if (save) SaveTimedBonus(timed);
        ++i;
    }
}

// The end is kept on the wall clock together with the seconds left at the last save: at a
// restart the bonus resumes with the smaller of the two, so a clock set back never lends
// it time, and one whose end passed while the game was closed is over.
void BonusManager::SaveTimedBonus(const TimedBonus& _Timed) {
    const RVBonusData* data = _Timed.m_BonusData.Get();
    SaveManager* save = SaveManager::Instance();
    if (!data || !save) return;
    // With 60 s in total and 45 s elapsed, 15 is stored as the seconds left and the end is now
    // plus 15 s. The floor at 0 keeps an overrun from being stored as negative time.
    const float left = std::max(0.0f, data->GetDuration() - _Timed.m_Time);
    save->SaveToLevelCache(TimedEndKey(data->m_BonusKey), platform::DateTime::UtcNow().AddSeconds(left));
    save->SaveToLevelCache(TimedLeftKey(data->m_BonusKey), left);
}

void BonusManager::ForgetTimedBonus(const std::string& _BonusKey) {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // The two keys belong together, so both go. RestoreTimedBonuses decides by the end key whether
    // there is anything to resume.
    save->DeleteKeyFromCache(TimedEndKey(_BonusKey), save->LevelFileSettings());
    save->DeleteKeyFromCache(TimedLeftKey(_BonusKey), save->LevelFileSettings());
}

void BonusManager::SaveTimedBonuses() {
    for (const TimedBonus& timed : m_TimedBonuses) SaveTimedBonus(timed);
}

void BonusManager::RestoreTimedBonuses() {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // Read once, so all bonuses are measured against the same instant.
    const platform::DateTime now = platform::DateTime::UtcNow();
    for (RVBonusData* data : engine::Resources::LoadAll<RVBonusData>(c_BonusFolder)) {
        if (!data || !data->m_IsTimed) continue;
        // The definitions outlive a scene: what the last scene left running is over.
        if (!IsTimedBonusRunning(data->m_BonusKey) && data->IsTimeActive()) {
            // Nothing in the new list would free this asset, so it would stay unavailable if it
            // were not reset here.
            data->Deactivate();
            data->SetAvailable();
        }
        const std::string endKey = TimedEndKey(data->m_BonusKey);
        if (!save->HasKeyInCache(endKey, save->LevelFileSettings())) continue;
        const platform::DateTime end = save->LoadFromCache(endKey, now, save->LevelFileSettings());
        // A missing value reads as 0, which makes the bonus count as over.
        const float savedLeft = save->LoadFromCache(TimedLeftKey(data->m_BonusKey), 0.0f, save->LevelFileSettings());
        const float wallLeft = static_cast<float>((end - now).TotalSeconds());
        // With 20 s saved and the game closed for 15 s, the wall clock leaves 5 and the bonus
        // resumes with 5. The current duration is a third cap: if a lower multiplier has cut it to
        // 30 s, a saved 40 becomes 30.
        const float left = std::min({wallLeft, savedLeft, data->GetDuration()});
        if (left <= 0.0f || IsTimedBonusRunning(data->m_BonusKey)) {
            // Keys are dropped only when the time is up. If the bonus is already running, they
            // belong to the live entry and must stay.
            if (left <= 0.0f) ForgetTimedBonus(data->m_BonusKey);
            continue;
        }
        // The time left is turned back into elapsed time: 5 s left of 60 starts the entry at 55.
        StartTimedBonus(data, data->GetDuration() - left);
        engine::Vector3 position;
        if (Player* player = m_Player.Get()) position = player->GetTransform()->Position();
        // Listeners hear a resumed bonus as a normal start, so they can apply its effect again.
        // ActivateBonus is not used, so no pickup is removed and no bag upgrade is counted.
        onBonusActivated.Invoke(nullptr, data, position, true);
    }
}

void BonusManager::RegisterBubbleSpot(BubbleSpot* _BubbleSpot) {
    if (!_BubbleSpot) return;
    // A spot that registers more than once is kept as a single entry.
    bool listed = std::any_of(m_BubbleSpots.begin(), m_BubbleSpots.end(),
                              [_BubbleSpot](const engine::Ref<BubbleSpot>& _S) { return _S.Get() == _BubbleSpot; });
    if (!listed) m_BubbleSpots.emplace_back(_BubbleSpot);
}

void BonusManager::Fields(engine::FieldVisitor& _Visitor) {
    // The value set here lasts until the first LOADING phase, when ReadTunables overwrites it.
    _Visitor.Field("m_GlobalDelay", m_GlobalDelay);
    _Visitor.Field("m_BagUpgradeRVBonus", m_BagUpgradeRVBonus);
    _Visitor.Field("m_GoldenPickaxeRVBonus", m_GoldenPickaxeRVBonus);
    _Visitor.Field("m_GoldenBagRVBonus", m_GoldenBagRVBonus);
    _Visitor.Field("m_EndTutoBonus", m_EndTutoBonus);
    _Visitor.Field("m_SpaceCapsuleBonus", m_SpaceCapsuleBonus);
    _Visitor.Field("m_BagUpgradeIAPBonus", m_BagUpgradeIAPBonus);
    _Visitor.Field("m_ToolUpgradeIAPBonus", m_ToolUpgradeIAPBonus);
    _Visitor.Field("m_MachineCapacityIAPBonus", m_MachineCapacityIAPBonus);
    _Visitor.Field("m_NoMoreTimedBubbleIAPBonus", m_NoMoreTimedBubbleIAPBonus);
    // ReadTunables does not touch the chance and delay of this bonus, so these visited values stay
    // in force after loading.
    _Visitor.Field("m_NoMoreTimedBubbleIAPBonusProba", m_NoMoreTimedBubbleIAPBonusProba);
    _Visitor.Field("m_NoMoreTimedBubbleIAPBonusDelay", m_NoMoreTimedBubbleIAPBonusDelay);
    _Visitor.Field("m_MinTimeForNoMoreTimeBubbleProc", m_MinTimeForNoMoreTimeBubbleProc);
    _Visitor.Field("m_AnimHeight", m_AnimHeight);
    _Visitor.Field("m_AnimDuration", m_AnimDuration);
    _Visitor.Field("m_AnimCurve", m_AnimCurve);
    _Visitor.Field("m_BonusCurrencyPack", m_BonusCurrencyPack);
    _Visitor.Field("m_PermaChoiceText", m_PermaChoiceText);
    _Visitor.Field("m_PermaChoiceMoreText", m_PermaChoiceMoreText);
    _Visitor.Field("m_PermaChoiceCount", m_PermaChoiceCount);
}
