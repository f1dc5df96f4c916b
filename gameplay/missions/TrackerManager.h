#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "sdk/foundation/Orbix/IOrbixAnalytics.h"

class Player;
class PlayerStack;
class SaveManager;

// The game's only door to analytics: mission steps become numbered SDK levels (numbered
// across planets, a step restarted after a relaunch keeping its number), checkpoints,
// upgrades, purchase prompts and purchases, ticket use, the first pan-camera tap and pauses
// become design events, resource gains and spends become resource events (first planet
// only), and phase changes report gameplay and main-menu starts. Every 15 s of play it also
// reports how the carried planet resources changed. It keeps one counter per purchase
// prompt in the player save.
class TrackerManager : public SingletonMB<TrackerManager> {
public:
    using ResourceFlowType = RavuvEvora::Orbix::ResourceFlowType;

    // Seconds of game time between two resource snapshots.
    static constexpr float c_CurrencyRefreshFrequency = 15.0f;

    // What the tracker reads of the game above it: the game manager fills GameplayDuration
    // when the scene loads (an unset port reads as 0).
    struct Ports {
        std::function<float()> GameplayDuration;
    };
    static inline Ports s_Ports;

    // The saved level, read each time the game enters LOADING; 0 before that.
    int32_t m_LevelIndex = 0;
    // The astronaut's amounts at the last snapshot, position for position with the stack's
    // own list of types (read live from the stack, never copied).
    std::vector<int32_t> m_OldCurrencyAmounts;
    bool m_IsPlaying = false;
    // GAME was entered and the stack's amounts are not copied yet.
    bool m_BaselinePending = false;
    float m_LastCurrencyRefreshTime = 0.0f;

    void SendStartMissionEvent();
    void SendEndMissionEvent();
    void SendCheckpointEvent(const std::string& _EventName);
    void SendUpgradeEvent(const std::string& _UpgradeName, const std::string& _UpgradeType, int32_t _Level);
    void SendTouchGoalPanCam();
    void SendIAPPopupPromptEvent(const std::string& _IAPName, const std::string& _IAPTriggerName);
    void SendIAPBoughtEvent(const std::string& _IAPName, const std::string& _IAPTriggerName);
    void UseRVTicket(const std::string& _TriggerName);
    void SuggestRV(const std::string& _RVName);
    void SendResourceEvent(ResourceFlowType _FlowType, const std::string& _CurrencyType, int32_t _CurrencyAmout,
                           const std::string& _ItemType, const std::string& _ItemId);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool _Paused) override;
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    void RefreshCurrencies();
    void TakeBaseline();
    SaveManager* Save();
    // The astronaut's carried stack, or null while there is no astronaut or stack.
    PlayerStack* Stack();
    static void SendDesignEvent(const std::string& _EventName, float _Value);
    static float GameplayDuration();

    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<Player> m_Player;
    engine::Subscription m_PhaseSubscription;
    engine::Subscription m_SpendSubscription;
};
