#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json ReadContent(const std::string& _Relative) {
    std::ifstream in(std::string(OUTPOST_CONTENT_DIR) + "/" + _Relative);
    EXPECT_TRUE(in) << _Relative;
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* TopObject(const nlohmann::json& _Scene, const std::string& _Name) {
    for (const nlohmann::json& object : _Scene["objects"])
        if (object.value("name", "") == _Name) return &object;
    return nullptr;
}

// A scene document cannot place a template, so the boot and game scenes carry copies of the
// screens' templates: a change to a template must be made in its scene too. The game scene's
// root of the screens also carries the play screens (HUD, reward layer, mission panel),
// which no template describes: every screen of the template is there as it describes it.
TEST(GameScenesContentTest, TheScenesCarryTheScreensAsTheirTemplatesDescribeThem) {
    struct Case {
        const char* scene;
        const char* object;
        const char* screenTemplate;
    };
    for (const Case& c : {Case{"Scenes/Boot.json", "LoadingView", "Resources/Templates/UI/LoadingView.json"},
                          Case{"Scenes/Game.json", "Screens", "Resources/Templates/UI/GameScreens.json"}}) {
        SCOPED_TRACE(c.scene);
        const nlohmann::json scene = ReadContent(c.scene);
        const nlohmann::json* object = TopObject(scene, c.object);
        ASSERT_NE(object, nullptr);
        nlohmann::json expected = ReadContent(c.screenTemplate);
        nlohmann::json actual = *object;
        if (expected.contains("children")) {
            std::vector<nlohmann::json> kept;
            for (const nlohmann::json& child : actual["children"]) {
                for (const nlohmann::json& wanted : expected["children"])
                    if (wanted.value("name", "") == child.value("name", "")) kept.push_back(child);
            }
            actual["children"] = kept;
        }
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
