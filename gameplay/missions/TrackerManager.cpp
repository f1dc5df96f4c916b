/*
 * Turns what happens in the game into analytics calls. Phase changes drive it: LOADING reads the
 * saved level, which checkpoint names and the resource filter then use, and GAME opens a period in
 * which the per-frame update compares the astronaut's stack with a stored snapshot. Gameplay code
 * calls the send methods directly, while resource spending arrives through a static wallet event.
 * Mission numbers and prompt counters live in the player save, so they outlast a session; the
 * snapshot lives in memory and is retaken after GAME is entered.
 */
#include "gameplay/missions/TrackerManager.h"

#include <cstdlib>

#include "framework/Flow/ScenePorts.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyWallet.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Orbix.h"

OUTPOST_REGISTER_COMPONENT(TrackerManager)
[[maybe_unused]] static const bool s_PortsDeclared = ScenePorts::Declare(
    "TrackerManager::s_Ports.GameplayDuration", [] { return static_cast<bool>(TrackerManager::s_Ports.GameplayDuration); });

namespace {
constexpr const char* c_Prefix = "[Tracking] ";
}

void TrackerManager::Awake() {
    m_SaveManager = SaveManager::Instance();
    // Both callbacks capture this and are attached to static events, so they must be detached in
    // OnDestroySpecific before the tracker goes away.
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    // Machine and astronaut upgrades paid with carried resources are sinks.
    m_SpendSubscription = CurrencyWallet::onResourceSpent.Subscribe(
        [this](const std::string& _CurrencyType, int32_t _Amount, const std::string& _ItemType, const std::string& _ItemId) {
            SendResourceEvent(ResourceFlowType::Sink, _CurrencyType, _Amount, _ItemType, _ItemId);
        });
}

void TrackerManager::OnDestroySpecific() {
    m_PhaseSubscription.Unsubscribe();
    m_SpendSubscription.Unsubscribe();
}

// Looks the save manager up again whenever the held reference is empty, so the order in which the
// singletons wake does not matter. It can still return null, and callers check for that.
SaveManager* TrackerManager::Save() {
    if (!m_SaveManager) m_SaveManager = SaveManager::Instance();
    return m_SaveManager.Get();
}

PlayerStack* TrackerManager::Stack() {
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    Player* player = m_Player.Get();
    return player ? player->m_Stack.Get() : nullptr;
}

float TrackerManager::GameplayDuration() { return s_Ports.GameplayDuration ? s_Ports.GameplayDuration() : 0.0f; }

void TrackerManager::SendDesignEvent(const std::string& _EventName, float _Value) {
    RavuvEvora::Orbix::Orbix::Analytics().TrackDesignEvent(_EventName, _Value);
}

void TrackerManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    // Cleared before the switch, so that a change from GAME to GAME ends with m_IsPlaying true
    // rather than false.
    if (_OldPhase == GamePhase::GAME) m_IsPlaying = false;
    switch (_NewPhase) {
        case GamePhase::GAME:
            m_IsPlaying = true;
            // Restarting the clock here keeps time spent in other phases from counting towards the
            // first interval.
            m_LastCurrencyRefreshTime = engine::Time::GameTime();
            RavuvEvora::Orbix::Analytics::GameplayStarted();
            // The baseline is the stack as the game starts with it: the stack loads its saved
            // amounts on this same phase change, maybe after this listener, so the copy is
            // taken at the first frame of play.
            m_BaselinePending = true;
            break;
        case GamePhase::MAIN_MENU:
            RavuvEvora::Orbix::Analytics::MainMenuLoaded();
            break;
        case GamePhase::LOADING:
            // With no save manager the previous level index stays in place.
            if (SaveManager* save = Save()) m_LevelIndex = save->GetLevel();
            break;
        default:
            break;
    }
}

// The flag drops even when there is no stack, so the copy is not retried on later frames. The
// snapshot is then empty, and RefreshCurrencies has nothing to compare until GAME is entered
// again.
void TrackerManager::TakeBaseline() {
    m_BaselinePending = false;
    if (PlayerStack* stack = Stack())
        m_OldCurrencyAmounts = stack->GetCurrencyCounts();
    else
        m_OldCurrencyAmounts.clear();
}

void TrackerManager::Update() {
    if (!m_IsPlaying) return;
    // Taken ahead of the interval test, so the copy happens on the first playing frame and not up
    // to 15 seconds later, when gains made meanwhile would already be part of it.
    if (m_BaselinePending) TakeBaseline();
    const float now = engine::Time::GameTime();
    // The interval must be exceeded, not just reached: with the last refresh at 100 s, a frame at
    // 115 s still returns and the next one refreshes.
    if (!(now - m_LastCurrencyRefreshTime > c_CurrencyRefreshFrequency)) return;
    m_LastCurrencyRefreshTime = now;
    RefreshCurrencies();
}

void TrackerManager::RefreshCurrencies() {
    PlayerStack* stack = Stack();
    if (!stack) return;
    // The stack's list is read live: the types it holds now, at the positions of the baseline.
    const std::vector<engine::Ref<CurrencyData>>& types = stack->GetCurrencyTypes();
    // Bounded by both lists because their lengths can differ: a type added to the stack after the
    // snapshot has no old amount to compare with and is left out.
    for (size_t i = 0; i < m_OldCurrencyAmounts.size() && i < types.size(); ++i) {
        const CurrencyData* type = types[i].Get();
        // Soft and hard currencies are not reported from here, and their snapshot entries keep the
        // old amounts.
        if (!type || type->m_IsSoftCurrency || type->m_IsHardCurrency) continue;
        const int32_t current = stack->GetCurrencyCount(static_cast<int32_t>(i));
        // Widened to 64 bits because the difference of two 32-bit amounts may not fit in 32. From
        // 12 to 7 the difference is -5, sent as a sink of 5 marked "Lost"; from 7 to 12 it is a
        // source of 5 marked "Collect".
        const int64_t diff = static_cast<int64_t>(current) - m_OldCurrencyAmounts[i];
        if (diff == 0) continue;
        const bool gained = diff > 0;
        SendResourceEvent(gained ? ResourceFlowType::Source : ResourceFlowType::Sink, "Resource",
                          static_cast<int32_t>(std::llabs(diff)), gained ? "Collect" : "Lost", type->m_SaveKey);
        // Moving the snapshot forward makes the next refresh report just the new change, not the
        // same one again.
        m_OldCurrencyAmounts[i] = current;
    }
}

// Two saved counters decide whether a start is new. With started 4 and ended 4, the step becomes 5
// and is reported; called again before the end, ended 4 is below started 5 and nothing is sent.
// SendEndMissionEvent raises ended to 5, which lets the next start become 6.
void TrackerManager::SendStartMissionEvent() {
    SaveManager* save = Save();
    if (!save) {
        engine::Debug::LogWarning(std::string(c_Prefix) + "No SaveManager: the mission start is not numbered");
        return;
    }
    // A start whose end was never reported is the same step, met again after a relaunch.
    if (save->CurrentTotalGoalsEndedIndex() < save->CurrentTotalGoalsIndex()) return;
    const int32_t index = save->CurrentTotalGoalsIndex() + 1;
    save->SetCurrentTotalGoalsIndex(index);
    engine::Debug::Log(std::string(c_Prefix) + "Send start progression event : Index = " + std::to_string(index));
    RavuvEvora::Orbix::Analytics::LevelStarted(index);
}

void TrackerManager::SendEndMissionEvent() {
    // Copying the started number, rather than adding one, keeps the pair equal even if the end is
    // reported twice. The completion event goes out with or without a save.
    if (SaveManager* save = Save()) save->SetCurrentTotalGoalsEndedIndex(save->CurrentTotalGoalsIndex());
    engine::Debug::Log(std::string(c_Prefix) + "Send end progression event");
    RavuvEvora::Orbix::Analytics::LevelCompleted();
}

void TrackerManager::SendCheckpointEvent(const std::string& _EventName) {
    // Level 3 with the event "Door" gives "Checkpoint:Level_3:Door".
    const std::string event = "Checkpoint:Level_" + std::to_string(m_LevelIndex) + ":" + _EventName;
    engine::Debug::Log(std::string(c_Prefix) + "Send checkpoint event " + event);
    SendDesignEvent(event, 0.0f);
}

void TrackerManager::SendUpgradeEvent(const std::string& _UpgradeName, const std::string& _UpgradeType,
                                      int32_t _Level) {
    const std::string event = "Upgrade:" + _UpgradeName + ":" + _UpgradeType + ":" + std::to_string(_Level);
    engine::Debug::Log(std::string(c_Prefix) + "Send upgrade event " + event);
    SendDesignEvent(event, 0.0f);
}

void TrackerManager::SendTouchGoalPanCam() {
    engine::Debug::Log(std::string(c_Prefix) + "Send touch goal pan cam event");
    SendDesignEvent("Goal:UsedPanCam", 0.0f);
}

void TrackerManager::SendIAPPopupPromptEvent(const std::string& _IAPName, const std::string& _IAPTriggerName) {
    const std::string event = "IAP:PopupPrompt:" + _IAPName + ":" + _IAPTriggerName;
    engine::Debug::Log(std::string(c_Prefix) + "Send IAP popup prompt event " + event);
    SendDesignEvent(event, 0.0f);
    if (SaveManager* save = Save()) {
        // SendIAPBoughtEvent builds the same key to read this counter, so the two must change
        // together.
        const std::string key = _IAPName + "_" + _IAPTriggerName;
        save->SetIAPPromptCount(key, save->GetIAPPromptCount(key) + 1);
    }
}

// The event ends with how often this purchase was prompted from this trigger. Goal "G1", purchase
// "Pack", trigger "Shop" and 3 prompts give "IAP:Bought:G1:Pack:Shop_3"; with no current goal the
// "G1:" part drops out. A missing save counts as 0 prompts.
void TrackerManager::SendIAPBoughtEvent(const std::string& _IAPName, const std::string& _IAPTriggerName) {
    SaveManager* save = Save();
    const int32_t prompts = save ? save->GetIAPPromptCount(_IAPName + "_" + _IAPTriggerName) : 0;
    Level* level = SingletonMB<Level>::Instance();
    GoalStep* goal = level ? level->GetCurrentGoal() : nullptr;
    const std::string event = "IAP:Bought:" + (goal ? goal->GetGameObject()->Name() + ":" : std::string()) + _IAPName +
                              ":" + _IAPTriggerName +
                              "_" + std::to_string(prompts);
    engine::Debug::Log(std::string(c_Prefix) + "Send IAP bought event " + event);
    SendDesignEvent(event, GameplayDuration());
}

void TrackerManager::UseRVTicket(const std::string& _TriggerName) {
    const std::string event = "RVTicket:" + _TriggerName;
    engine::Debug::Log(std::string(c_Prefix) + "Use RV Ticket from " + event);
    SendDesignEvent(event, GameplayDuration());
}

void TrackerManager::SuggestRV(const std::string& _RVName) {
    engine::Debug::Log(std::string(c_Prefix) + "Suggest RV " + _RVName);
    RavuvEvora::Orbix::Analytics::RewardedAdSuggested(_RVName);
}

// The level filter sits here, so it covers wallet spends, snapshot changes and enemy rewards
// alike, and silences the log line too. Level 0, the value before the first LOADING, passes it.
void TrackerManager::SendResourceEvent(ResourceFlowType _FlowType, const std::string& _CurrencyType,
                                       int32_t _CurrencyAmout, const std::string& _ItemType,
                                       const std::string& _ItemId) {
    // Resource events are reported on the first planet only.
    if (m_LevelIndex > 1) return;
    engine::Debug::Log(std::string(c_Prefix) + "Send resource event  " + RavuvEvora::Orbix::ToString(_FlowType) + "," +
                       _CurrencyType + ", " + std::to_string(_CurrencyAmout) + ", " + _ItemType + ", " + _ItemId);
    RavuvEvora::Orbix::Orbix::Analytics().TrackResourceEvent(_FlowType, _CurrencyType,
                                                           static_cast<float>(_CurrencyAmout), _ItemType, _ItemId);
}

// Sent on both edges: "Paused:True" on leaving and "Paused:False" on coming back.
void TrackerManager::OnApplicationPause(bool _Paused) {
    SendDesignEvent(std::string("Paused:") + (_Paused ? "True" : "False"), 0.0f);
}
