#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"

class Currency;

// One resource of the game (money, rewarded-video tickets, wood, gold, diamonds, metal...).
// Saves, analytics and remote payloads name it by m_SaveKey; the UI names it by the asset's
// own name. A resource that is neither soft nor hard currency belongs to the planet: it is
// saved in the level file and lost with the planet.
class CurrencyData : public engine::DataAsset {
public:
    // Bounds of a chest: remote amounts and the save store's multiplier outside them are
    // clamped (with a warning) so that a chest never takes resources away or floods the bag.
    static constexpr int32_t c_MaxChestBase = 100000;
    static constexpr float c_MaxChestMultiplier = 100.0f;

    std::string m_SaveKey;
    engine::Ref<engine::Sprite> m_Icon;
    engine::TemplateRef<Currency> m_Prefab;
    bool m_IsSoftCurrency = false;
    bool m_IsHardCurrency = false;
    bool m_IsInBag = false;
    bool m_IsLosable = false;
    bool m_CanBeSold = false;
    int32_t m_SellingPrice = 0;
    bool m_HasChest = false;
    int32_t m_ChestReward = 0;
    engine::Color m_WorkerSuitColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_WorkerTopColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_WorkerEmissiveColor{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_MinToolLevel = 0;
    engine::TemplateRef<engine::GameObject> m_FishingPrefab;

    // A planet resource: neither soft nor hard currency.
    bool IsPlanetResource() const { return !m_IsSoftCurrency && !m_IsHardCurrency; }

    // The amount of one chest of this resource: the remote amount of "Diamond", "Wood" or
    // "Gold" (else m_ChestReward), times the save store's chest multiplier, rounded half to even.
    int32_t GetChestReward() const;
    // The base amount of a chest before the multiplier, clamped to 0 .. c_MaxChestBase.
    int32_t GetChestBase() const;

    void Fields(engine::FieldVisitor& _Visitor) override;
};
