#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "framework/Data/SpaceCapsuleRemoteConfig.h"

namespace Data {

// The tuning values that have a designer-set twin. Inside the editor each member answers the
// asset's own field; on a device (the default, and every headless run) it answers the tunable.
// A data asset, loaded from the resources as "RemoteConfigData"
// (content/Resources/RemoteConfigData.json); readers use Instance().
class RemoteConfigData : public engine::DataAsset {
public:
    static constexpr const char* c_ResourcePath = "RemoteConfigData";

    // Designer-set fields (used inside the editor only).
    float rvBubbleTimerThreshold = 15;  // minutes
    float rvBubbleTimerTimeChunk = 30;  // minutes
    std::string repairableConfigWorld1;
    std::string spaceCapsuleRemoteConfig;
    std::string interstitialTriggersConfig;
    std::string interstitialFirstCooldownConfig;
    std::string interstitialRegularCooldownConfig;
    std::string interstitialAfterRvCooldownConfig;
    int32_t interstitialSafeGuardCooldown = 0;  // seconds
    bool narrativePanelsEnabled = false;
    std::string narrativePanelMissions;
    int32_t freeTrialHoverboard = 0;
    int32_t freeTrialBag = 0;
    int32_t freeTrialGoldSuit = 0;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("rvBubbleTimerThreshold", rvBubbleTimerThreshold);
        v.Field("rvBubbleTimerTimeChunk", rvBubbleTimerTimeChunk);
        v.Field("repairableConfigWorld1", repairableConfigWorld1);
        v.Field("spaceCapsuleRemoteConfig", spaceCapsuleRemoteConfig);
        v.Field("interstitialTriggersConfig", interstitialTriggersConfig);
        v.Field("interstitialFirstCooldownConfig", interstitialFirstCooldownConfig);
        v.Field("interstitialRegularCooldownConfig", interstitialRegularCooldownConfig);
        v.Field("interstitialAfterRvCooldownConfig", interstitialAfterRvCooldownConfig);
        v.Field("interstitialSafeGuardCooldown", interstitialSafeGuardCooldown);
        v.Field("narrativePanelsEnabled", narrativePanelsEnabled);
        v.Field("narrativePanelMissions", narrativePanelMissions);
        v.Field("freeTrialHoverboard", freeTrialHoverboard);
        v.Field("freeTrialBag", freeTrialBag);
        v.Field("freeTrialGoldSuit", freeTrialGoldSuit);
    }

    // The asset made current by Init(); null before, after ResetInstance(), and once the
    // asset is unloaded.
    static RemoteConfigData* Instance();
    // Clears the current instance's space-capsule cache and forgets the instance. An engine
    // start-up step (BeforeSceneLoad) runs it once before the first scene loads.
    static void ResetInstance();
    // Makes this asset the current instance (GameManager, at each load of the game scene).
    void Init();
    // The asset was enabled (loaded): its space-capsule model is parsed again on next use.
    void OnEnable() override;

    // The asset from the resources (Resources::Load of c_ResourcePath), or null when there
    // is none; a broken file is reported by the content loader.
    static RemoteConfigData* LoadFromResources();

    // Whether the members answer the designer fields (editor) or the tunables (device).
    static bool InsideEditor();
    static void SetInsideEditor(bool insideEditor);

    float RVBubbleTimerThreshold() const;
    float RVBubbleTimerTimeChunk() const;
    bool UseRvBubbleTimerTimeChunk() const;
    // For a bubble or repair timer in minutes: (true, timer) when a rewarded video removes
    // the whole timer, (false, chunk) when it takes one chunk off (timer >= 2 x chunk).
    std::pair<bool, float> GetBubbleRVTimeReduction(float timer) const;
    std::string RepairableConfigWorld1() const;
    // Parsed once, then cached until the asset is enabled again or the instance is reset.
    const Data::SpaceCapsuleRemoteConfig& SpaceCapsuleRemoteConfig();
    std::string InterstitialTriggersConfig() const;
    int32_t InterstitialSafeGuardCooldown() const;
    std::string InterstitialFirstCooldownConfig() const;
    std::string InterstitialRegularCooldownConfig() const;
    std::string InterstitialAfterRvCooldownConfig() const;
    std::string NarrativePanelMissions() const;
    bool NarrativePanelsEnabled() const;
    int32_t FreeTrialHoverboardUses() const;
    int32_t FreeTrialBagUses() const;
    int32_t FreeTrialGoldSuitUses() const;

private:
    // Not serialised.
    std::optional<Data::SpaceCapsuleRemoteConfig> _spaceCapsuleRemoteConfig;
};

}  // namespace Data
