/*
 * Checks the panel on which one of several resources is picked by button: its layout in rows of
 * three, its single selection, and its fade. Init builds the buttons from a list and a selected
 * index, Show and Hide switch whether taps count, and Clear has to come before the panel is filled
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/world/WorldWidgetFixture.h"
#include "gameplay/player/CurrencyData.h"
#include "ui/AffectationButton.h"
#include "ui/AffectationUI.h"

namespace {

class AffectationPanelTest : public worldui::WorldWidgetTest {
protected:
    // Returns bare pointers while m_Data keeps the ownership. Later calls add to m_Data, so data
    // from an earlier list stays valid until the fixture goes.
    std::vector<CurrencyData*> Resources(int _Count) {
        std::vector<CurrencyData*> list;
        for (int i = 0; i < _Count; ++i) {
            m_Data.push_back(playertest::MakeCurrency("Res" + std::to_string(i), false));
            list.push_back(m_Data.back().get());
        }
        return list;
    }
    std::vector<std::unique_ptr<CurrencyData>> m_Data;
};

TEST_F(AffectationPanelTest, LaysThreeButtonsPerRowAndShowsTheSecondRowOnlyWhenNeeded) {
    engine::GameObject* house = Element("HUBWorkerHouse", {0.0f, 0.0f, 4.0f});
    auto* panel = Spawn<AffectationUI>("AffectationUI", house->GetTransform());
    ASSERT_NE(panel, nullptr);
    // Index 3 is the fourth resource, so the selected button is also the first one of the second
    // row.
    panel->Init(nullptr, Resources(4), 3);
    ASSERT_EQ(panel->m_Buttons.size(), 4u);
    EXPECT_TRUE(panel->m_ButtonLine2->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->m_Buttons[2]->GetTransform()->Parent(), panel->m_ButtonLine1.Get());
    EXPECT_EQ(panel->m_Buttons[3]->GetTransform()->Parent(), panel->m_ButtonLine2.Get());
    EXPECT_TRUE(panel->m_Buttons[3]->IsSelected());
    EXPECT_EQ(panel->m_Buttons[3]->m_Background->GetSprite(), panel->m_Buttons[3]->m_SelectedBgSprite.Get());

    // Hidden, the panel takes no tap; shown, a tap on the first button selects it alone.
    panel->m_Buttons[0]->m_Button->Press();
    EXPECT_FALSE(panel->m_Buttons[0]->IsSelected());
    panel->Show();
    Frames(1);
    panel->m_Buttons[0]->m_Button->Press();
    EXPECT_TRUE(panel->m_Buttons[0]->IsSelected());
    EXPECT_FALSE(panel->m_Buttons[3]->IsSelected());

    panel->Clear();
    Frames(1);
    // Three resources fit in one row, and -1 selects none of them.
    panel->Init(nullptr, Resources(3), -1);
    EXPECT_FALSE(panel->m_ButtonLine2->GetGameObject()->ActiveSelf());
    for (const engine::Ref<AffectationButton>& button : panel->m_Buttons) EXPECT_FALSE(button->IsSelected());
}

TEST_F(AffectationPanelTest, FadesInAndOutInAFifthOfASecondAndTakesTapsOnlyWhenShown) {
    engine::GameObject* house = Element("HUBWorkerHouse", {0.0f, 0.0f, 4.0f});
    auto* panel = Spawn<AffectationUI>("AffectationUI", house->GetTransform());
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->m_Group->Alpha(), 0.0f);
    EXPECT_FALSE(panel->m_Group->Interactable());
    panel->Show();
    Frames(1);
    // Taps are accepted one frame after Show, well before the fade has ended.
    EXPECT_TRUE(panel->m_Group->Interactable());
    EXPECT_TRUE(panel->m_Group->BlocksRaycasts());
    // A little more than the fade's 0.2 s, so the alpha has reached its end value.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(panel->m_Group->Alpha(), 1.0f);
    panel->Hide();
    Frames(1);
    EXPECT_FALSE(panel->m_Group->Interactable());
    Seconds(0.25);
    EXPECT_FLOAT_EQ(panel->m_Group->Alpha(), 0.0f);
}

}  // namespace
