/*
 * Walks a level's JSON twice, once for the resources its Level component lists and once, through
 * the whole object tree, for the upgrade progressions its objects name. Each progression is then
 * opened in turn, and a step with a positive amount has to be priced in one of those resources.
 * The body runs once per planet, and the planet's name doubles as the level's file name and the
 * test's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

json ReadContent(const std::string& _ResourcePath) {
    std::ifstream in(std::string(OUTPOST_CONTENT_DIR) + "/Resources/" + _ResourcePath + ".json");
    EXPECT_TRUE(in.good()) << _ResourcePath;
    // ASSERT_ macros need a void function, so the failure is recorded with EXPECT_ and a null json
    // is returned.
    return in.good() ? json::parse(in) : json();
}

// Every progression an object of the level names under `_Field`, with the object's name.
void CollectProgressions(const json& _Object, std::vector<std::pair<std::string, std::string>>& _Found) {
    for (const json& component : _Object.value("components", json::array())) {
        const json fields = component.value("fields", json::object());
        // A component that holds both fields adds two entries; a null field is skipped.
        for (const char* field : {"m_UpgradeData", "m_UpgradeData_AB"})
            if (fields.contains(field) && fields[field].is_string())
                _Found.emplace_back(_Object.value("name", ""), fields[field].get<std::string>());
    }
    for (const json& child : _Object.value("children", json::array())) CollectProgressions(child, _Found);
}

class UpgradePricesContentTest : public ::testing::TestWithParam<const char*> {};

// A machine's upgrade priced in a resource its planet never yields could never be bought.
TEST_P(UpgradePricesContentTest, EveryMachineStepIsPricedInOneOfThePlanetsResources) {
    const json level = ReadContent(std::string("Levels/") + GetParam());
    std::vector<std::string> resources;
    for (const json& component : level.value("components", json::array()))
        if (component.value("type", "") == "Level")
            for (const json& path : component["fields"].value("m_LevelCurrencies", json::array()))
                resources.push_back(path.get<std::string>());
    ASSERT_FALSE(resources.empty());
    std::vector<std::pair<std::string, std::string>> progressions;
    CollectProgressions(level, progressions);
    // With no progression the loop below would run zero times and pass without checking a single
    // price.
    ASSERT_FALSE(progressions.empty());
    for (const auto& [object, path] : progressions) {
        const json data = ReadContent(path);
        int32_t step = 0;
        for (const json& entry : data["fields"].value("m_Steps", json::array())) {
            const json need = entry.value("m_Need", json::object());
            // A step with no amount, or an amount of 0, is free, so its resource is not looked at.
            if (need.value("m_Amount", 0) > 0) {
                const std::string resource = need.value("m_Data", "");
                EXPECT_TRUE(std::find(resources.begin(), resources.end(), resource) != resources.end())
                    << object << " (" << path << ") step " << step << " costs " << resource;
            }
            // Free steps are counted too, so the number in a failure message is the index in
            // m_Steps.
            ++step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planets, UpgradePricesContentTest, ::testing::Values("Planet1", "Planet2"),
                         [](const ::testing::TestParamInfo<const char*>& _Info) { return std::string(_Info.param); });

}  // namespace
