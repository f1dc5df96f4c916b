/*
 * Checks the goal panel without building a level: the tests call its methods directly and read
 * back the texts, object states and events that follow. Wording, resource lines, replay permission
 * and reward state are all kept in the panel between calls, so the order of calls within a test
 * matters. The last test covers the frame-by-frame sprite animation on an object of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "gameplay/player/CurrencyData.h"
#include "game/missions/MissionFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/UISpriteAnim.h"

namespace {

using outpost::missiontest::MissionTest;

class GoalViewTest : public MissionTest {
protected:
    std::string Shown() const { return m_Panel->m_GoalText->GetText(); }
    std::string Line(const std::string& _Key) const {
        auto it = m_Panel->CurrencyLines().find(_Key);
        if (it == m_Panel->CurrencyLines().end() || !it->second) return "<none>";
        if (!it->second->GetGameObject()->ActiveSelf()) return "<hidden>";
        return it->second->m_CountText->GetText();
    }
};

// Each call fills one placeholder, from left to right: for "%v/%v" the value 1 gives "1/%v" and
// the value 5 then gives "1/5". A value or icon without a free placeholder changes nothing.
TEST_F(GoalViewTest, PlaceholdersTakeAValueAnIconAndALineBreak) {
    struct Case {
        const char* wording;
        std::vector<int32_t> values;
        std::vector<std::string> icons;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"Collect %v %i", {12}, {"Iron"}, "Collect 12 <sprite name=\"Iron\">"},
        {"Collect %v %i", {12, 13}, {}, "Collect 12 %i"},  // a second value finds no "%v"
        {"%v/%v", {1, 5}, {}, "1/5"},
        {"No placeholder", {4}, {"Iron"}, "No placeholder"},
        {"Line one%nline two\\nline three", {}, {}, "Line one\nline two\nline three"},
        {"No break\\nhere", {}, {}, "No break\\nhere"},  // without "%n" the sequences stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wording);
        // The wording comes first because the values and icons are put into the text it sets. It
        // also replaces what the previous case left behind.
        m_Panel->SetWording(c.wording);
        for (int32_t value : c.values) m_Panel->SetWordingValue(value);
        for (const std::string& icon : c.icons) m_Panel->SetWordingIcon(icon);
        EXPECT_EQ(Shown(), c.shown);
        // The getter gives the text after substitution, not the raw wording with its placeholders.
        EXPECT_EQ(m_Panel->Wording(), c.shown);
    }
    // Unlike a wording value, one mission number fills both places of its text.
    m_Panel->SetMissionNb(3);
    EXPECT_EQ(m_Panel->m_MissionLvl->GetText(), "Mission 3 of 3");
}

TEST_F(GoalViewTest, ResourceLinesAreKeyedByResourceAndALineOnceEmptiedStaysHidden) {
    auto* wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
    auto* stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
    ASSERT_TRUE(wood && stone);
    m_Panel->AddRessourcesNeededLine(0, stone, false);  // nothing to make
    EXPECT_EQ(Line("Stone"), "<none>");
    // Amounts are shown in short form, so 1500 reads "1.5K" while 5 stays "5".
    m_Panel->AddRessourcesNeededLine(1500, wood, false);
    m_Panel->AddRessourcesNeededLine(5, stone, true);
    EXPECT_EQ(Line("Wood"), "1.5K");
    EXPECT_EQ(Line("Stone"), "5");
    // The last argument of the add call picks the colour: true for stone gives the "has
    // everything" colour, false leaves wood white.
    EXPECT_EQ(m_Panel->CurrencyLines().at("Stone")->m_CountText->GetColor(), m_Panel->m_HasEverythingColor);
    EXPECT_EQ(m_Panel->CurrencyLines().at("Wood")->m_CountText->GetColor(), engine::Color::White());
    // An amount of 0 hides an existing line but keeps its entry in the map. The 3 that follows
    // does not bring it back.
    m_Panel->AddRessourcesNeededLine(0, wood, false);
    m_Panel->AddRessourcesNeededLine(3, wood, false);
    EXPECT_EQ(Line("Wood"), "<hidden>");
    m_Panel->ChangeRessourcesNeededContainerEnableState(true);
    // Cleaning drops the entries themselves and also switches off the container that was just
    // enabled.
    m_Panel->CleanCurrencyLines();
    EXPECT_TRUE(m_Panel->CurrencyLines().empty());
    EXPECT_FALSE(m_Panel->m_RessourcesNeededContainer[0]->ActiveSelf());
}

TEST_F(GoalViewTest, ATapReplaysThePanOnlyWhenAllowedAndReportsTheFirstTapOncePerInstall) {
    std::vector<bool> replays;
    engine::Subscription listen = m_Panel->onReplayPanCamera.Subscribe([&replays](bool _R) { replays.push_back(_R); });
    // Looks for the marker in both the event name and its serialized data, so the count holds
    // whichever of the two carries it.
    auto firstTaps = [] {
        int count = 0;
        for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events())
            if (e.Name.find("Goal:UsedPanCam") != std::string::npos || e.Data.dump().find("Goal:UsedPanCam") != std::string::npos)
                ++count;
        return count;
    };
    // No permission is given beforehand: a fresh panel already allows one replay.
    m_Panel->OnGoalButton();
    EXPECT_EQ(replays, std::vector<bool>{true});
    EXPECT_FALSE(m_Panel->CanPlayPanCam());
    m_Panel->OnGoalButton();  // consumed until a step gives it back
    EXPECT_EQ(replays.size(), 1u);
    m_Panel->CanReplayPanCam(true);
    m_Panel->OnGoalButton();
    EXPECT_EQ(replays.size(), 2u);
    EXPECT_TRUE(m_Save->GetHasTouchedPanCam());
    // Three taps gave two replays but a single report; the flag kept in the save records that the
    // first one has happened.
    EXPECT_EQ(firstTaps(), 1);
}

TEST_F(GoalViewTest, TheRewardStateSwapsThePanelPartsAndShowReturnsToTheNormalState) {
    m_Panel->ActivateRewardPanel(true);
    EXPECT_TRUE(m_Panel->IsInGetRewardState());
    EXPECT_TRUE(m_Panel->m_RewardGO->ActiveSelf());
    EXPECT_TRUE(m_Panel->m_RewardClaimText->ActiveSelf());
    EXPECT_FALSE(m_Panel->m_GoalText->GetGameObject()->ActiveSelf());
    // Show has to undo the reward state by itself, since nothing calls ActivateRewardPanel(false)
    // before it.
    m_Panel->Show();
    EXPECT_FALSE(m_Panel->IsInGetRewardState());
    EXPECT_FALSE(m_Panel->m_RewardGO->ActiveSelf());
    EXPECT_TRUE(m_Panel->m_GoalText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m_Panel->m_MagnifyingGlassGo->ActiveSelf());
    EXPECT_FALSE(m_Panel->m_CheckmarkTr->ActiveSelf());
    EXPECT_TRUE(m_Panel->IsPulsing());
    m_Panel->Hide();
    EXPECT_FALSE(m_Panel->IsPulsing());
}

TEST_F(GoalViewTest, TheSpriteAnimationStepsItsFramesAndStopsOnTheLastUnlessLooping) {
    engine::GameObject* go = engine::GameObject::Create("Check");
    auto* image = go->AddComponent<engine::UI::Image>();
    std::vector<engine::Ref<engine::Sprite>> frames;
    for (const char* name : {"Sprites/Goal/Check_0", "Sprites/Goal/Check_1", "Sprites/Goal/Check_2"})
        frames.emplace_back(engine::Resources::Load<engine::Sprite>(name));
    // The object is off while the component is added and its fields are filled. Each round then
    // switches it on, which starts the animation at frame 0.
    go->SetActive(false);
    auto* anim = go->AddComponent<UISpriteAnim>();
    anim->m_Image = image;
    anim->m_Frames = frames;
    anim->m_Duration = 0.3f;  // 0.1 s a frame
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        anim->m_Loop = loop;
        go->SetActive(true);
        EXPECT_EQ(anim->m_FrameIndex, 0);
        std::vector<int32_t> seen;
        // Thirty frames are half a second. With a change every 7 frames they fall at 7, 14, 21 and
        // 28, so a loop gets as far as index 1 of its second pass, while a single run stops at
        // index 2 from frame 14 on.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            // Only changes are recorded, so the list is the order of the sprites and not one entry
            // per frame.
            if (seen.empty() || seen.back() != anim->m_FrameIndex) seen.push_back(anim->m_FrameIndex);
        }
        if (loop)
            EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 0, 1}));  // 7 frames of 1/60 s each
        else
            EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
        EXPECT_EQ(image->GetSprite(), frames[static_cast<size_t>(anim->m_FrameIndex)].Get());
        // Switching the object off lets the next round start over through SetActive(true).
        go->SetActive(false);
    }
}

}  // namespace
