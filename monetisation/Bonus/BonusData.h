#pragma once

#include <cstdint>
#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "gameplay/player/CurrencyData.h"

// A bonus kind, as a designer-edited data asset: its key (what listeners test), texts, icon
// and availability. For now the fields the HUD and the astronaut read; the pickups and the
// bonus manager add theirs.
class BonusData : public engine::DataAsset {
public:
    std::string m_BonusKey;
    std::string m_Desc;
    engine::Ref<engine::Sprite> m_Icon;
    bool m_IsAvailable = true;

    virtual bool CanAppear() const { return m_IsAvailable; }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A bonus traded for a rewarded video, possibly timed; the HUD shows a timed one as a row
// with its icon placed by m_TimedIconLocalPos and m_TimedIconSize.
class RVBonusData : public BonusData {
public:
    std::string m_RVName;
    bool m_IsTimed = false;
    engine::Vector2 m_TimedIconLocalPos;
    engine::Vector2 m_TimedIconSize{64.0f, 64.0f};
    float m_TimedDuration = 60.0f;
    bool m_IsTimedActive = false;

    float GetDuration() const { return m_TimedDuration; }
    void Fields(engine::FieldVisitor& _Visitor) override;
};


// The bonus kinds whose data the astronaut reads when they are activated.
// A chest: pays its resource's chest reward.
class RVBonusData_Chest : public RVBonusData {
public:
    engine::Ref<CurrencyData> m_CurrencyData;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A space capsule: pays a fixed amount of its resource.
class RVBonusData_SpaceCapsule : public RVBonusData {
public:
    engine::Ref<CurrencyData> m_currencyData;
    int32_t m_Amount = 0;
    int32_t Amount() const { return m_Amount; }
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A hoverboard for a time, at its own speed.
class RVBonusData_HoverboardTimed : public RVBonusData {
public:
    float m_Speed = 10.0f;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A bag upgrade traded for a rewarded video: bonus levels of the bag capacity.
class RVBonusData_BagUpgrade : public RVBonusData {
public:
    int32_t m_BonusLevelCount = 1;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A bonus sold as a purchase. For now the base of the purchased bag upgrade; the pack it
// sells and its texts come with the shop's offers.
class IAPBonusData : public BonusData {};

// A bag upgrade sold as a purchase: bonus levels of the bag capacity.
class IAPBonusData_BagUpgrade : public IAPBonusData {
public:
    int32_t m_BonusLevelCount = 1;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
