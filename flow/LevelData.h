#pragma once

#include <cstdint>
#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"

// One planet of the game, as the designer lists them in GameManager::m_Levels (play order):
// where its level template lives, how many missions it has, its look on the planet map and
// its icon on the main menu.
class LevelData : public engine::DataAsset {
public:
    // Resource path of the planet's level template (its root carries a Level).
    std::string levelLoadPath;
    // Number of missions of the planet.
    int32_t levelGoalStepCount = 0;
    // The planet's look on the planet map.
    engine::TemplateRef<> m_MetaPlanetPrefab;
    engine::Ref<engine::Sprite> m_PlanetIcon;

    const std::string& LevelLoadPath() const { return levelLoadPath; }
    int32_t GetGoalStepCount() const { return levelGoalStepCount; }

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("levelLoadPath", levelLoadPath);
        _Visitor.Field("levelGoalStepCount", levelGoalStepCount);
        _Visitor.Field("m_MetaPlanetPrefab", m_MetaPlanetPrefab);
        _Visitor.Field("m_PlanetIcon", m_PlanetIcon);
    }
};
