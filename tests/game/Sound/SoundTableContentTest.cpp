#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

Json Read(const std::filesystem::path& _Path) {
    std::ifstream in(_Path);
    return Json::parse(in);
}

// Every string field named "m_…Sound" in a content document: the keys its tools play.
void CollectPlayedKeys(const Json& _Node, const std::string& _File, std::map<std::string, std::string>& _Keys) {
    if (_Node.is_object()) {
        for (auto it = _Node.begin(); it != _Node.end(); ++it) {
            const std::string& name = it.key();
            if (it->is_string() && name.size() > 5 && name.rfind("m_", 0) == 0 &&
                name.compare(name.size() - 5, 5, "Sound") == 0 && !it->get<std::string>().empty())
                _Keys.emplace(it->get<std::string>(), _File + " " + name);
            CollectPlayedKeys(*it, _File, _Keys);
        }
    } else if (_Node.is_array()) {
        for (const Json& item : _Node) CollectPlayedKeys(item, _File, _Keys);
    }
}

// The sound table of the scene "Game" against every key the game plays: the code's own keys
// and the keys the content names. A key played but missing is a silent sound; a row nothing
// plays is dead weight.
TEST(SoundTableContentTest, TheTableHasEveryKeyPlayedOnceAndNoOther) {
    const std::filesystem::path content(OUTPOST_CONTENT_DIR);
    const Json manager = Read(content / "Resources/Templates/SoundManager.json");
    std::set<std::string> table;
    for (const Json& row : manager["components"][0]["fields"]["m_Sounds"]) {
        const std::string key = row["m_SoundKey"].get<std::string>();
        EXPECT_TRUE(table.insert(key).second) << key << " is in the table twice";
        EXPECT_FALSE(row["m_SoundSource"].get<std::string>().empty()) << key << " has no clip";
    }

    // What the code asks for: the two music loops (by planet), the walk loop and the effects.
    std::map<std::string, std::string> played = {
        {"MainLoop_1", "level loading"}, {"MainLoop_2", "level loading"}, {"Walk", "astronaut"},
        {"LaserShot", "astronaut attack"}, {"Pop", "stack"},           {"BubbleInflate", "bubbles"},
        {"LevelUpgrade", "machines"},      {"PlayerUpgrade", "desk"},   {"Sell", "desk"}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        CollectPlayedKeys(Read(entry.path()), std::filesystem::relative(entry.path(), content).string(), played);
    }
    for (const char* tool : {"ChopWood", "MineRock", "FishingSplash", "FishingReel"})
        EXPECT_TRUE(played.count(tool)) << tool << " is not played by any tool of the content";

    for (const auto& [key, where] : played) EXPECT_TRUE(table.count(key)) << key << " (" << where << ") has no row";
    for (const std::string& key : table) EXPECT_TRUE(played.count(key)) << key << " is in the table but nothing plays it";
}

}  // namespace
