#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "sdk/foundation/Orbix/IOrbixAnalytics.h"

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

    // One type of the carried stack as the tracker needs it.
    struct TrackedCurrency {
        std::string m_SaveKey;
        bool m_IsSoftCurrency = false;
        bool m_IsHardCurrency = false;
    };
    // What the tracker reads of the game above and beside it. The astronaut's stack fills
    // Stack (its types in order and the amounts position for position), the game manager
    // fills GameplayDuration, and the level fills CurrentGoalName (the current mission
    // step's object name, none without a step). Unset ports read as empty, 0 and none.
    struct Ports {
        std::function<std::vector<TrackedCurrency>()> StackTypes;
        std::function<std::vector<int32_t>()> StackAmounts;
        std::function<float()> GameplayDuration;
        std::function<std::optional<std::string>()> CurrentGoalName;
    };
    static inline Ports s_Ports;

    // The saved level, read each time the game enters LOADING; 0 before that.
    int32_t m_LevelIndex = 0;
    // The stack's types and its amounts at the last snapshot, position for position.
    std::vector<TrackedCurrency> m_CurrencyTypes;
    std::vector<int32_t> m_OldCurrencyAmounts;
    bool m_IsPlaying = false;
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
    SaveManager* Save();
    static void SendDesignEvent(const std::string& _EventName, float _Value);
    static float GameplayDuration();

    engine::Ref<SaveManager> m_SaveManager;
    engine::Subscription m_PhaseSubscription;
    engine::Subscription m_SpendSubscription;
};
