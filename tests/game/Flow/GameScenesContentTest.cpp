#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "support/game/GameSceneFixture.h"

namespace {

class GameScenesContentTest : public outpost::gametest::GameSceneTest {
protected:
    static std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(OUTPOST_CONTENT_DIR) + "/Scenes"))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Every scene, with the templates it places, and every template on its own build without a
// content problem.
TEST_F(GameScenesContentTest, EverySceneAndEveryTemplateLoadsWithoutAContentError) {
    // As after the boot: a mission template reads its remote reward switch when it is placed.
    RemoteReady();
    const std::vector<std::string> scenes = SceneNames();
    ASSERT_NE(std::find(scenes.begin(), scenes.end(), "Boot"), scenes.end());
    ASSERT_NE(std::find(scenes.begin(), scenes.end(), "Game"), scenes.end());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    }

    // Templates live in folders; a JSON file at the top of Resources is a settings file that
    // the SDK reads itself.
    std::vector<engine::Template*> templates;
    for (engine::Template* original : engine::Resources::LoadAll<engine::Template>(""))
        if (original->Path().find('/') != std::string::npos) templates.push_back(original);
    EXPECT_GT(templates.size(), 10u);
    for (engine::Template* original : templates) {
        SCOPED_TRACE(original->Path());
        engine::GameObject* clone = engine::Instantiate(original);
        ASSERT_NE(clone, nullptr);
        engine::Object::Destroy(clone);
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    }
}

// The game scene places the screens and the goal panel by reference: they are there as their
// templates describe them, under the screens' root, and the scene's own objects reach them.
TEST_F(GameScenesContentTest, TheGameScenePlacesTheScreensAndTheGoalPanelFromTheirTemplates) {
    LoadGameScene();
    ASSERT_EQ(engine::ContentLog::ErrorCount(), 0);
    engine::GameObject* screens = nullptr;
    for (engine::GameObject* go : engine::Object::FindObjectsOfType<engine::GameObject>(true))
        if (go->Name() == "Screens" && !go->ParentObject()) screens = go;
    ASSERT_NE(screens, nullptr);
    const auto* original = engine::Resources::Load<engine::Template>("Templates/UI/GameScreens");
    ASSERT_NE(original, nullptr);
    std::vector<std::string> expected;
    for (const auto& child : original->Root()["children"]) expected.push_back(child["name"].get<std::string>());
    expected.push_back("GoalView");
    std::vector<std::string> actual;
    for (int32_t i = 0; i < screens->ChildObjectCount(); ++i) actual.push_back(screens->ChildObjectAt(i)->Name());
    EXPECT_EQ(actual, expected);
}

}  // namespace
