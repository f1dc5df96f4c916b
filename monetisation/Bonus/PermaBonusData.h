#pragma once

#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"

// A permanent bonus the player chooses after a spaceship level, as a designer-edited data
// asset. Listeners tell them apart by m_BonusKey ("PermaBonus_EnemyLife",
// "PermaBonus_EnemyRespawnTime", ...); m_PlayerChoosenText shows above the astronaut.
class PermaBonusData : public engine::DataAsset {
public:
    std::string m_BonusKey;
    std::string m_PlayerChoosenText;

    void Fields(engine::FieldVisitor& _Visitor) override;
};
