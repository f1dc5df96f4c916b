#pragma once

#include <cstdint>
#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class UpgradeData;

// A permanent bonus card of the spaceship's choice: it changes a saved multiplier or offset
// for good, or adds levels to an upgrade of the astronaut. Listeners test m_BonusKey.
class PermaBonusData : public engine::DataAsset {
public:
    std::string m_BonusKey;
    std::string m_Title;
    std::string m_Desc;
    engine::Ref<engine::Sprite> m_Icon;
    std::string m_PlayerChoosenText;

    virtual bool CanAppear() const = 0;
    virtual void Apply() = 0;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// A saved multiplier meant to fall by m_PercentOffset (negative) down to a floor.
class PermaBonusData_Multiplier : public PermaBonusData {
public:
    float m_PercentOffset = -0.1f;
    float m_MinPercent = 0.5f;

    bool CanAppear() const override { return Read() > m_MinPercent; }
    void Apply() override { Write(Read() + m_PercentOffset); }
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    virtual float Read() const = 0;
    virtual void Write(float _Value) const = 0;
};

// A saved offset meant to rise by m_Offset up to a cap.
class PermaBonusData_Offset : public PermaBonusData {
public:
    int32_t m_Offset = 1;
    int32_t m_MaxOffset = 5;

    bool CanAppear() const override { return Read() < m_MaxOffset; }
    void Apply() override { Write(Read() + m_Offset); }
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    virtual int32_t Read() const = 0;
    virtual void Write(int32_t _Value) const = 0;
};

#define OUTPOST_PERMA_MULTIPLIER(Name)                  \
    class PermaBonusData_##Name : public PermaBonusData_Multiplier { \
    protected:                                          \
        float Read() const override;                    \
        void Write(float _Value) const override;        \
    };
#define OUTPOST_PERMA_OFFSET(Name)                      \
    class PermaBonusData_##Name : public PermaBonusData_Offset { \
    protected:                                          \
        int32_t Read() const override;                  \
        void Write(int32_t _Value) const override;      \
    };

OUTPOST_PERMA_MULTIPLIER(AsteroidFrequency)
OUTPOST_PERMA_MULTIPLIER(ConverterFrequency)
OUTPOST_PERMA_MULTIPLIER(EnemyLife)
OUTPOST_PERMA_MULTIPLIER(EnemyRespawnTime)
OUTPOST_PERMA_MULTIPLIER(ExtractorFrequency)
OUTPOST_PERMA_MULTIPLIER(ResourceRespawnTime)
OUTPOST_PERMA_MULTIPLIER(UpgradeCostMultiplier)
OUTPOST_PERMA_OFFSET(ConverterCapacity)
OUTPOST_PERMA_OFFSET(EnemyReward)
OUTPOST_PERMA_OFFSET(ExtractorCapacity)

#undef OUTPOST_PERMA_MULTIPLIER
#undef OUTPOST_PERMA_OFFSET

// The chest value rises by m_PercentOffset, without a cap.
class PermaBonusData_ChestValue : public PermaBonusData {
public:
    float m_PercentOffset = 0.1f;
    bool CanAppear() const override { return true; }
    void Apply() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// Bonus levels of one upgrade of the astronaut, through the desk.
class PermaBonusData_UpgradeCharacter : public PermaBonusData {
public:
    engine::Ref<UpgradeData> m_UpgradeData;
    int32_t m_BonusLevelCount = 1;
    bool CanAppear() const override;
    void Apply() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

class PermaBonusData_UpgradeBag : public PermaBonusData_UpgradeCharacter {
public:
    bool CanAppear() const override;
};

class PermaBonusData_UpgradeFirerate : public PermaBonusData_UpgradeCharacter {
public:
    bool CanAppear() const override;
};

class PermaBonusData_UpgradeLife : public PermaBonusData_UpgradeCharacter {};
class PermaBonusData_UpgradeSpeed : public PermaBonusData_UpgradeCharacter {};
class PermaBonusData_UpgradeTools : public PermaBonusData_UpgradeCharacter {};
