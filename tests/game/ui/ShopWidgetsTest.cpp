/*
 * Checks two shop widgets built in code: the row of daily reward dots and the promotion badge on a
 * pack. The tests create the components with the fields they need, call the refresh or init method
 * with plain values, and read back states, texts and active flags. No frame is stepped, so the
 * results must be in place when those calls return.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "monetisation/Shop/IAPData.h"
#include "ui/Shop/DailyReward.h"
#include "ui/Shop/ShopPack.h"
#include "ui/Views/ShopView.h"

namespace {

class ShopWidgetsTest : public ::testing::Test {
protected:
    // The engine the objects live in. GoogleTest builds a new fixture for each test, so the tests
    // do not share one.
    engine::Runtime m_Runtime;
};

}  // namespace

TEST_F(ShopWidgetsTest, TheDailyRowMarksTakenWaitingAndNextDots) {
    ShopView* shop = engine::GameObject::Create("Shop")->AddComponent<ShopView>();
    // Seven dots, added in order; a dot's position in the list is the day it stands for.
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* dot = engine::GameObject::Create("Dot");
        auto* reward = dot->AddComponent<DailyReward>();
        reward->m_Fill = engine::GameObject::Create("Fill")->AddComponent<engine::UI::Image>();
        reward->m_Checkmark = engine::GameObject::Create("Check");
        shop->m_DailyRewards.push_back(reward);
    }
    // The arguments say that nothing can be claimed yet, that day index 2 is the current one, and
    // that its wait is 0.4 of the way. Days before the index are taken and full, the day itself
    // shows the progress, and later days are empty.
    shop->RefreshDailyReward(false, 2, "10:00:00", 0.4f);
    const DailyRewardState expected[] = {DailyRewardState::TAKEN, DailyRewardState::TAKEN, DailyRewardState::WAITING,
                                         DailyRewardState::NEXT,  DailyRewardState::NEXT,  DailyRewardState::NEXT,
                                         DailyRewardState::NEXT};
    const float fills[] = {1.0f, 1.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(shop->m_DailyRewards[i]->GetState(), expected[i]) << i;
        EXPECT_FLOAT_EQ(shop->m_DailyRewards[i]->GetFill(), fills[i]) << i;
        // A checkmark belongs to taken days, here indices 0 and 1; the waiting day has none yet.
        EXPECT_EQ(shop->m_DailyRewards[i]->m_Checkmark->ActiveSelf(), i < 2) << i;
    }
    // The same day once its reward is ready: the state moves from waiting to claimable and the
    // fill is complete.
    shop->RefreshDailyReward(true, 2, "", 1.0f);
    EXPECT_EQ(shop->m_DailyRewards[2]->GetState(), DailyRewardState::CLAIMABLE);
    EXPECT_FLOAT_EQ(shop->m_DailyRewards[2]->GetFill(), 1.0f);
}

TEST_F(ShopWidgetsTest, APackWithoutPromotionNeverShowsItsBadge) {
    struct Case {
        bool hasPromo;
        const char* promoPrice;
        bool shown;
    };
    // The badge needs both the promotion flag and a promotion price. Either one missing hides it,
    // so {false, "9.98"} and {true, ""} both expect false.
    const Case cases[] = {{false, "9.98", false}, {true, "", false}, {true, "9.98", true}};
    for (const Case& c : cases) {
        engine::GameObject* root = engine::GameObject::Create("Pack");
        auto* pack = root->AddComponent<ShopPack_Single>();
        pack->m_PriceText = engine::GameObject::Create("Price")->AddComponent<engine::UI::Text>();
        pack->m_PromoPrice = engine::GameObject::Create("Promo")->AddComponent<engine::UI::Text>();
        pack->m_ReductionMacaron = engine::GameObject::Create("Macaron");
        pack->m_ReductionPercent = engine::GameObject::Create("Percent")->AddComponent<engine::UI::Text>();
        IAPData_Single data;
        data.m_HasPromo = c.hasPromo;
        data.m_Percent = 50;
        pack->Init(&data, "4.99", c.promoPrice);
        EXPECT_EQ(pack->m_ReductionMacaron->ActiveSelf(), c.shown) << c.hasPromo << c.promoPrice;
        // Enabling the pack again must not simply switch its children on, which would bring up a
        // badge that Init had hidden. The same expectation is therefore repeated after the round
        // trip.
        pack->DisableShopPackUI();
        pack->EnablePackShopUI();
        EXPECT_EQ(pack->m_ReductionMacaron->ActiveSelf(), c.shown) << c.hasPromo << c.promoPrice;
        EXPECT_EQ(pack->m_PromoPrice->GetGameObject()->ActiveSelf(), c.shown);
        // The regular price must be the same in the three cases, with or without a promotion.
        EXPECT_EQ(pack->PriceText(), "4.99");
        if (c.shown) {
            // Read when the badge shows: a percent of 50 becomes "-50%".
            EXPECT_EQ(pack->m_ReductionPercent->GetText(), "-50%");
        }
    }
}
