// The ZuzoDir defaults shipped with the game hold every tunable at its compiled value, so
// an offline first launch plays exactly as the table says; a tunable bound to a catalogue
// config that the build ships is left to that config.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "framework/Tunables/DVR.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"

using Nuvio::Sdk::ZuzoDir::ConfigResponseData;
using Nuvio::Sdk::ZuzoDir::Json;
using RavuvEvora::Tarsk::DvrDatabase;

namespace {
ConfigResponseData Shipped() {
    std::ifstream in(std::string(OUTPOST_CONTENT_DIR) + "/StreamingAssets/ZuzoDir/default-response-data.json");
    std::stringstream text;
    text << in.rdbuf();
    return ConfigResponseData::Parse(text.str());
}
}  // namespace

TEST(ZuzoDirDefaultsTest, TheShippedGeneralGroupHoldsEveryTunableAtItsCompiledValueAndKindButThoseLeftToTheCatalogue) {
    const ConfigResponseData data = Shipped();
    EXPECT_FALSE(data.CdnFileUrl);
    const auto groups = data.ConfigGroups();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].Id(), "general");
    const Json& variables = groups[0].Variables();

    std::set<std::string> keys;
    for (const DVR::Entry& entry : DVR::Entries()) {
        SCOPED_TRACE(entry.key);
        if (DVR::IsLeftToTheCatalogue(entry.key)) {
            EXPECT_FALSE(variables.contains(entry.key));
            continue;
        }
        keys.insert(entry.key);
        ASSERT_TRUE(variables.contains(entry.key));
        const Json& value = variables.at(entry.key);
        // The kind decides which typed store the value reaches.
        const auto kind = DvrDatabase::KindOf(nlohmann::json(value));
        switch (entry.kind) {
            case DVR::Kind::Bool:
                EXPECT_EQ(kind, DvrDatabase::StoreKind::Boolean);
                EXPECT_EQ(value.get<bool>(), std::get<bool>(entry.defaultValue));
                break;
            case DVR::Kind::Int:
                EXPECT_EQ(kind, DvrDatabase::StoreKind::Int);
                EXPECT_EQ(value.get<int32_t>(), std::get<int32_t>(entry.defaultValue));
                break;
            case DVR::Kind::Double:
                EXPECT_EQ(kind, DvrDatabase::StoreKind::Double);
                EXPECT_EQ(value.get<double>(), std::get<double>(entry.defaultValue));
                break;
            case DVR::Kind::String:
                EXPECT_EQ(kind, DvrDatabase::StoreKind::String);
                EXPECT_EQ(nlohmann::json(value), nlohmann::json::parse(std::get<std::string>(entry.defaultValue)));
                break;
        }
    }
    for (auto it = variables.begin(); it != variables.end(); ++it) EXPECT_TRUE(keys.count(it.key())) << it.key();
}
