#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "gameplay/player/CurrencyData.h"

class Bonus;
class IAPData_Bonus;
class UpgradeData;

// A bonus kind, as a designer-edited data asset: its key (what listeners test), texts, the
// world template of its pickup and its availability. The availability is shared by every
// pickup of the asset and lives as long as the process (it is not saved).
class BonusData : public engine::DataAsset {
public:
    std::string m_BonusKey;
    std::string m_Desc;
    engine::Ref<engine::Sprite> m_Icon;
    engine::TemplateRef<Bonus> m_Template;
    bool m_DestroySameBonus = false;
    bool m_HasTimeout = false;
    float m_Timeout = 30.0f;
    float m_TitleFontSize = 40.0f;
    float m_YOffset = 0.0f;
    std::string m_BonusTitleLocaKey;
    std::string m_BonusDescLocaKey;

    // Run time.
    bool m_IsAvailable = true;
    float m_RemainingTime = 0.0f;

    virtual bool CanAppear() const { return m_IsAvailable; }
    void SetAvailable() { m_IsAvailable = true; }
    void SetWaiting(float _Delay) {
        m_IsAvailable = false;
        m_RemainingTime = _Delay;
    }
    // Counts the frame time down; available again at 0 or less.
    void WaitingLoop();
    bool IsAvailable() const { return m_IsAvailable; }
    bool IsChest() const { return m_BonusKey.find("Chest") != std::string::npos; }

    void Fields(engine::FieldVisitor& _Visitor) override;

    // The VIP subscription is owned, as the shop knows it (false without a shop).
    static bool IsSubscriptionOwned();
};

// The free-trial pop-up's look for one bonus.
class RvBonusPopupData : public engine::DataAsset {
public:
    engine::Ref<engine::Sprite> icon;
    std::string titleText;
    std::string descriptionText;  // "{0}" takes the bonus's value
    engine::Color topGradient{1, 1, 1, 1};
    engine::Color midGradient{1, 1, 1, 1};
    engine::Color botGradient{1, 1, 1, 1};

    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A bonus traded for a rewarded video (or a ticket, or a free trial), possibly timed; the HUD
// shows a timed one as a row with its icon placed by m_TimedIconLocalPos and m_TimedIconSize.
class RVBonusData : public BonusData {
public:
    std::string m_RVName;
    bool m_IsTimed = false;
    engine::Vector2 m_TimedIconLocalPos;
    engine::Vector2 m_TimedIconSize{64.0f, 64.0f};
    float m_TimedDuration = 60.0f;
    bool m_HasDescValue = false;
    int32_t m_DescValue = 0;
    engine::Ref<RvBonusPopupData> PopupData;
    bool m_IsTimedActive = false;

    virtual bool HasFreeTrial() const { return false; }
    virtual bool CanUseFreeTrial() const { return false; }
    virtual void UseTrial() {}
    void Activate() { m_IsTimedActive = true; }
    void Deactivate() { m_IsTimedActive = false; }
    bool IsTimeActive() const { return m_IsTimedActive; }
    // The designer duration times the remote multiplier of its key (hoverboard, bag, suit,
    // golden tool); other keys are not multiplied.
    float GetDuration() const;

    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The free-trial rule of the kinds that have one: L remote free uses, C uses counted in the
// Player file. A free use is left while C < L; the pop-up is in use whenever L > 0.
enum class FreeTrialKind { Bag, Hoverboard, GoldSuit };
namespace FreeTrial {
int32_t Limit(FreeTrialKind _Kind);
int32_t Used(FreeTrialKind _Kind);
void Use(FreeTrialKind _Kind);
inline bool HasFreeTrial(FreeTrialKind _Kind) { return Used(_Kind) < Limit(_Kind); }
inline bool CanUseFreeTrial(FreeTrialKind _Kind) { return Limit(_Kind) > 0; }
}  // namespace FreeTrial

class RVBonusData_BagTimed : public RVBonusData {
public:
    bool CanAppear() const override { return m_IsAvailable && !IsSubscriptionOwned(); }
};

class RVBonusData_BagUpgrade : public RVBonusData {
public:
    int32_t m_BonusLevelCount = 1;
    bool CanAppear() const override { return m_IsAvailable && !IsSubscriptionOwned(); }
    bool HasFreeTrial() const override { return FreeTrial::HasFreeTrial(c_Trial); }
    bool CanUseFreeTrial() const override { return FreeTrial::CanUseFreeTrial(c_Trial); }
    void UseTrial() override { FreeTrial::Use(c_Trial); }
    void Fields(engine::FieldVisitor& _Visitor) override;
    static constexpr FreeTrialKind c_Trial = FreeTrialKind::Bag;
};

// A chest: pays its resource's chest reward.
class RVBonusData_Chest : public RVBonusData {
public:
    engine::Ref<CurrencyData> m_CurrencyData;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The golden pickaxe: fills the "Grinding" upgrade to its last level.
class RVBonusData_GoldenTool : public RVBonusData {
public:
    bool CanAppear() const override;
};

// A hoverboard for a time, at its own speed.
class RVBonusData_HoverboardTimed : public RVBonusData {
public:
    float m_Speed = 10.0f;
    bool CanAppear() const override { return m_IsAvailable && !IsSubscriptionOwned(); }
    bool HasFreeTrial() const override { return FreeTrial::HasFreeTrial(c_Trial); }
    bool CanUseFreeTrial() const override { return FreeTrial::CanUseFreeTrial(c_Trial); }
    void UseTrial() override { FreeTrial::Use(c_Trial); }
    void Fields(engine::FieldVisitor& _Visitor) override;
    static constexpr FreeTrialKind c_Trial = FreeTrialKind::Hoverboard;
};

// Rescued workers work faster for a time: their work time is scaled by the factor.
class RVBonusData_ProductionTimed : public RVBonusData {
public:
    float m_ProductionSpeedFactor = 0.5f;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A space capsule: pays a fixed amount of its resource.
class RVBonusData_SpaceCapsule : public RVBonusData {
public:
    engine::Ref<CurrencyData> m_currencyData;
    int32_t m_Amount = 0;
    int32_t Amount() const { return m_Amount; }
    void SetAmount(int32_t _Amount) { m_Amount = _Amount; }
    // Also takes the resource's icon.
    void SetCurrencyData(CurrencyData* _Data);
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The golden suit for a time, at its speed factor.
class RVBonusData_SuitTimed : public RVBonusData {
public:
    float m_SpeedFactor = 1.5f;
    bool HasFreeTrial() const override { return FreeTrial::HasFreeTrial(c_Trial); }
    bool CanUseFreeTrial() const override { return FreeTrial::CanUseFreeTrial(c_Trial); }
    void UseTrial() override { FreeTrial::Use(c_Trial); }
    void Fields(engine::FieldVisitor& _Visitor) override;
    static constexpr FreeTrialKind c_Trial = FreeTrialKind::GoldSuit;
};

// A bonus sold as a purchase, on the spot: the pack it sells (m_IAPData) is bought through
// the shop. It appears only while the shop is initialised, and a once-only pack never again
// once bought.
class IAPBonusData : public BonusData {
public:
    engine::Ref<IAPData_Bonus> m_IAPData;
    bool m_UseIcon = false;
    std::string m_DescIcon;
    std::string m_SpriteAtlas;
    bool CanAppear() const override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A bag upgrade sold as a purchase: bonus levels of the bag capacity.
class IAPBonusData_BagUpgrade : public IAPBonusData {
public:
    int32_t m_BonusLevelCount = 1;
    bool CanAppear() const override { return IAPBonusData::CanAppear() && !IsSubscriptionOwned(); }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// An upgrade of the astronaut sold as a purchase.
class IAPBonusData_PlayerUpgrade : public IAPBonusData {
public:
    engine::Ref<UpgradeData> m_UpgradeData;
    bool CanAppear() const override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
