/*
 * Checks how a currency's chest reward is computed from a base amount and the save manager's chest
 * multiplier. The base comes from a remote tunable for the save keys Wood, Diamond and Gold, and
 * from the currency's own field for other keys. Both tables push the remote values and set the
 * multiplier first, then build a currency and ask it for the reward.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/Save/SaveManager.h"
#include "gameplay/player/CurrencyData.h"
#include "game/player/PlayerTestSupport.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

using RavuvEvora::Tarsk::RemoteLayerDriver;
using Json = nlohmann::json;

namespace {

class CurrencyDataTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
    }
    SaveManager* m_Save = nullptr;
};

}  // namespace

TEST_F(CurrencyDataTest, ChestRewardTakesTheTunableOfItsKeyTimesTheChestMultiplierRoundedHalfToEven) {
    struct Case {
        const char* saveKey;
        int32_t chestReward;
        Json remote;  // null: compiled defaults
        float multiplier;
        int32_t expected;
    };
    // The first keys carry a chest reward of 3 that must be ignored in favour of the tunable.
    // Metal shows the reverse: 40 * 1.25 = 50, whatever the Wood tunable says. Stone gives 5 * 1.5
    // = 7.5, rounded to the even 8.
    const Case cases[] = {
        {"Wood", 3, nullptr, 1.25f, 125},  // default 100
        {"Diamond", 3, nullptr, 1.0f, 100},
        {"Gold", 3, nullptr, 1.0f, 50},
        {"Diamond", 3, Json{{"RV_CHESTDIAMOND_REWARD_AMOUNT", 5}}, 1.5f, 8},  // 7.5 -> 8
        {"Gold", 3, Json{{"RV_CHESTGOLD_REWARD_AMOUNT", 7}}, 1.5f, 10},       // 10.5 -> 10
        {"Wood", 3, Json{{"RV_CHESTWOOD_REWARD_AMOUNT", 30}}, 1.0f, 30},
        {"wood", 12, nullptr, 1.0f, 12},  // keys are case-sensitive
        {"Metal", 40, Json{{"RV_CHESTWOOD_REWARD_AMOUNT", 999}}, 1.25f, 50},
        {"Stone", 5, nullptr, 1.5f, 8},
    };
    RemoteLayerDriver::CompleteFirstUpdate();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saveKey) + " x" + std::to_string(c.multiplier));
        // The base values are pushed again for each case, so that an amount set by an earlier case
        // does not carry over into the next.
        RemoteLayerDriver::PushUpdate(Json{{"RV_CHESTDIAMOND_REWARD_AMOUNT", 100},
                                           {"RV_CHESTWOOD_REWARD_AMOUNT", 100},
                                           {"RV_CHESTGOLD_REWARD_AMOUNT", 50}});
        if (!c.remote.is_null()) RemoteLayerDriver::PushUpdate(c.remote);
        m_Save->SetChestMultiplier(c.multiplier);
        auto data = playertest::MakeCurrency(c.saveKey);
        data->m_ChestReward = c.chestReward;
        EXPECT_EQ(data->GetChestReward(), c.expected);
    }
}

TEST_F(CurrencyDataTest, NegativeOrAbsurdChestAmountsAndMultipliersAreClampedWithAWarning) {
    struct Case {
        const char* saveKey;
        int32_t chestReward;
        Json remote;
        float multiplier;
        int32_t expected;
    };
    // A negative base or multiplier ends at 0. The huge multiplier is cut to 100, giving 5 * 100 =
    // 500, and the huge base is cut to the class's own limit. The Wood and Gold rows leave the
    // field at 0, so their results can only come from the tunable.
    const Case cases[] = {
        {"Wood", 0, Json{{"RV_CHESTWOOD_REWARD_AMOUNT", -30}}, 1.0f, 0},
        {"Gold", 0, Json{{"RV_CHESTGOLD_REWARD_AMOUNT", 2000000000}}, 1.0f, CurrencyData::c_MaxChestBase},
        {"Stone", -8, Json::object(), 1.0f, 0},
        {"Stone", 5, Json::object(), -2.0f, 0},
        {"Stone", 5, Json::object(), 1.0e9f, 500},
    };
    RemoteLayerDriver::CompleteFirstUpdate();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saveKey) + " " + c.remote.dump());
        RemoteLayerDriver::PushUpdate(c.remote);
        m_Save->SetChestMultiplier(c.multiplier);
        auto data = playertest::MakeCurrency(c.saveKey);
        data->m_ChestReward = c.chestReward;
        // Cleared after the push and the multiplier are set, so the one warning counted below
        // comes from computing the reward.
        m_Log.Clear();
        EXPECT_EQ(data->GetChestReward(), c.expected);
        EXPECT_EQ(m_Log.Lines(engine::LogType::Warning).size(), 1u);
    }
}
