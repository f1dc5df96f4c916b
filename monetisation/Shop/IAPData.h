#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "monetisation/Shop/ShopReward.h"

// A pack of the shop: what the store sells under m_BundleID and the rewards it gives.
class IAPData : public engine::DataAsset {
public:
    std::string m_IAPNameForTracker;
    std::string m_TitleLocaKey;
    std::string m_DescLocaKey;
    std::string m_BundleID;
    std::vector<engine::Ref<ShopReward>> m_Rewards;
    // Shown with a crossed-out base price computed from m_Percent.
    bool m_HasPromo = false;
    int32_t m_Percent = 0;

    // Records the purchase.
    virtual void OnIAPTaken(const std::string& _BundleId) = 0;
    virtual bool IsIAPTaken() = 0;
    // Each reward that can still be given, in order.
    virtual void GiveRewards();

    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A one-off pack: starter, No-Ads, money, tickets, the golden pack.
class IAPData_Single : public IAPData {
public:
    bool m_DisableUIAfterBought = false;
    // The HUD button of the pack shows m_PopUpPackUI.
    bool m_HasPopUpUI = false;
    engine::Ref<engine::Sprite> m_PopUpPackUI;
    engine::Ref<engine::Sprite> m_PackUI;
    bool m_IsTimeLimited = false;
    // Minutes: the length of the golden-pack offer.
    float m_Duration = 0.0f;

    // Player-file flag "IAP_" + m_BundleID + "_Bought".
    void OnIAPTaken(const std::string& _BundleId) override;
    bool IsIAPTaken() override;

    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A pack sold by a world bonus.
class IAPData_Bonus : public IAPData_Single {
public:
    bool m_CanOnlyBeBoughtOnce = false;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The machine-capacity offer of a world bonus.
class IAPData_Bonus_MachineCapacity : public IAPData_Bonus {};

// The VIP subscription, with one store product per option.
class IAPData_Subscription : public IAPData {
public:
    struct SubscriptionData {
        int32_t m_NbDays = 0;
        std::string m_BundleId;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_NbDays", m_NbDays);
            _Visitor.Field("m_BundleId", m_BundleId);
        }
    };
    std::vector<SubscriptionData> m_SubData;

    // Player-file flag "IAP_Sub_" + the option's bundle id.
    void OnIAPTaken(const std::string& _BundleId) override;
    // The flag of any option is set.
    bool IsIAPTaken() override;
    // Removes the banner, then gives each reward that can be given.
    void GiveRewards() override;
    // Removes the banner; a daily reward is given _NbDay times, any other reward once.
    void GiveDailyReward(int32_t _NbDay);
    // The bundle id of the first option bought, empty when none.
    std::string GetTakenBundleId();
    // The option whose bundle id this is (null when none).
    const SubscriptionData* FindOption(const std::string& _BundleId) const;

    void Fields(engine::FieldVisitor& _Visitor) override;
};
