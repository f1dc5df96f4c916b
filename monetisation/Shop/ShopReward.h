#pragma once

#include <cstdint>
#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

class CurrencyData;
class UpgradeData;

// What a pack or the daily free reward gives. Each kind knows whether it can still be
// given, how to give it, how to show its value and how to animate it.
class ShopReward : public engine::DataAsset {
public:
    // Which reward spot of a pack widget shows this reward.
    std::string m_UIKey;
    engine::Ref<engine::Sprite> m_Icon;
    bool m_ChangeSize = false;
    engine::Vector2 m_IconSize;
    bool m_ChangePos = false;
    engine::Vector2 m_IconPos;
    // Show the value with the abbreviated amount format.
    bool m_FormatAmount = false;
    // Optional localisation key whose text holds "%v" for the value.
    std::string m_LocaKey;
    // The value comes from the remote tunable named by m_VariaxKey.
    bool m_UseVariax = false;
    std::string m_VariaxKey;

    virtual bool CanBeGiven() { return true; }
    virtual void GiveReward() {}
    virtual int32_t GetValue() { return 0; }
    virtual std::string GetFormatedValue() { return FormatValue(GetValue()); }
    virtual bool HasAnimation() { return false; }
    virtual void PlayAnimation() {}

    // The tunable named by m_VariaxKey ("DailyReward_1" to "DailyReward_7"), read at each
    // call; 0 for any other key.
    int32_t GetVariaxValue() const;
    // The value as text (abbreviated when m_FormatAmount), inside the localised text of
    // m_LocaKey in place of every "%v" when that key is set.
    std::string FormatValue(int32_t _Value) const;

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // Flies a line with the icon and the text from the astronaut to the HUD.
    static void FlyFromPlayer(engine::Sprite* _Icon, const std::string& _Text);
};

// A reward of the VIP subscription: daily rewards are given once per subscribed day.
class ShopReward_Subscription : public ShopReward {
public:
    bool m_IsRewardDaily = false;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// Raises the extra capacity of this planet's machines (Level-file "MachineCapacity").
class ShopReward_MachineCapacity : public ShopReward {
public:
    int32_t m_CapacityUpgradeValue = 0;
    void GiveReward() override;
    int32_t GetValue() override { return m_CapacityUpgradeValue; }
    std::string GetFormatedValue() override { return std::to_string(GetValue()); }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// No more interstitials nor banner; skipped once No-Ads is owned.
class ShopReward_NoAd : public ShopReward {
public:
    bool CanBeGiven() override;
    void GiveReward() override;
    std::string GetFormatedValue() override { return "0"; }
};

// Bubbles and repairs no longer wait for their timers.
class ShopReward_NoMoreTimedBubble : public ShopReward {
public:
    // Sold by a world bonus.
    bool m_BonusIAP = false;
    bool CanBeGiven() override;
    void GiveReward() override;
    std::string GetFormatedValue() override { return "0"; }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// Levels of a desk upgrade given for free.
class ShopReward_PlayerUpgrade : public ShopReward {
public:
    engine::Ref<UpgradeData> m_ToUpgrade;
    bool m_UpgradeToMax = false;
    int32_t m_NbLvlToAdd = 0;
    bool m_UseStringDisplay = false;
    int32_t m_DisplayMultiplier = 1;
    std::string m_DisplayValue;

    void GiveReward() override;
    int32_t GetValue() override;
    std::string GetFormatedValue() override;
    bool HasAnimation() override { return true; }
    void PlayAnimation() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// An amount of one resource, given to the astronaut at once.
class ShopReward_Resources : public ShopReward {
public:
    engine::Ref<CurrencyData> m_CurrencyData;
    int32_t m_Amount = 0;

    void GiveReward() override;
    int32_t GetValue() override { return m_UseVariax ? GetVariaxValue() : m_Amount; }
    bool HasAnimation() override { return true; }
    void PlayAnimation() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // Gives the value and reports it with this analytics item type.
    void Give(const char* _ItemType);
};

// The VIP's permanent hoverboard and infinite stacking.
class ShopReward_SubscriptionBonuses : public ShopReward_Subscription {
public:
    std::string m_FormattedValue;
    void GiveReward() override;
    int32_t GetValue() override { return 1; }
    std::string GetFormatedValue() override { return m_FormattedValue; }
    bool HasAnimation() override { return true; }
    void PlayAnimation() override { FlyFromPlayer(m_Icon.Get(), "+1"); }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// An amount of one resource given by the VIP subscription.
class ShopReward_SubscriptionResources : public ShopReward_Subscription {
public:
    engine::Ref<CurrencyData> m_CurrencyData;
    int32_t m_Amount = 0;

    void GiveReward() override;
    int32_t GetValue() override { return m_UseVariax ? GetVariaxValue() : m_Amount; }
    bool HasAnimation() override { return true; }
    void PlayAnimation() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
