/*
 * Plays dialogs through the storytelling manager and its screen, and checks their order, the
 * moment they are saved as done, what makes them wait and what triggers them. Dialog builds the
 * data and keeps it alive, StartStoryTelling queues it, and Tap and PlayAll move through the lines
 * as a player would and return the texts shown. A mission's completion is imitated by setting the
 * goal index in the save manager and then calling OnMissionCompleted, so the index has to be set
 * first. Text and visibility change over frames, which is why many checks run some beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Debug.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "framework/Data/StoryTellingData.h"
#include "game/missions/MissionFixture.h"
#include "gameplay/missions/StoryTellingCondition_QuestBegin.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/StoryTellingView.h"

namespace {

using outpost::missiontest::MissionTest;

// The storytelling manager with its dialog screen over the mission test scene; dialogs are
// made here, each line's text being its dialog's name and line number.
class StoryTellingTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Tunables({{"STORYTELLING_ON", true}, {"PULSING_VFX_MISSIONS_UI", false}});
        engine::GameObject* screen = engine::GameObject::Create("StoryTellingView");
        screen->AddComponent<engine::UI::Canvas>();
        screen->AddComponent<engine::UI::CanvasGroup>();
        screen->AddComponent<engine::UI::GraphicRaycaster>();
        m_View = screen->AddComponent<StoryTellingView>();
        m_View->m_DialogText = engine::GameObject::Create("Text", screen->GetTransform())->AddComponent<engine::UI::Text>();
        m_View->m_Character_First = engine::GameObject::Create("First", screen->GetTransform())->AddComponent<engine::UI::Image>();
        m_View->m_Character_Last = engine::GameObject::Create("Last", screen->GetTransform())->AddComponent<engine::UI::Image>();
        // Without letter delay or fades, a few frames are enough to show a line or hide the
        // screen. The typewriter test sets a delay of its own.
        m_View->m_LetterDelay = 0.0f;
        m_View->m_FadeInDuration = 0.0f;
        m_View->m_FadeOutDuration = 0.0f;
        m_Manager = engine::GameObject::Create("StoryTellingManager")->AddComponent<StoryTellingManager>();
        m_Iap = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    }
    StoryTellingData* Dialog(const std::string& _Name, int _Lines = 1) {
        auto data = std::make_unique<StoryTellingData>();
        data->SetName(_Name);
        for (int i = 1; i <= _Lines; ++i) {
            StoryTellingData::LineData line;
            // Dialog("A", 2) gives the lines "A 1" and "A 2", so a list of shown texts tells both
            // the dialog and the line.
            line.unLocalizedText = _Name + " " + std::to_string(i);
            data->m_DialogInfos.push_back(line);
        }
        // The fixture owns the dialogs and the manager gets plain pointers. As the vector holds
        // unique_ptrs, its growth does not move the dialogs, and earlier pointers stay valid.
        m_Dialogs.push_back(std::move(data));
        return m_Dialogs.back().get();
    }
    // Taps until the line shows whole, then once more; answers the line shown before.
    std::string Tap() {
        // Thirty frames are half a second. The text is read before the click, because the click
        // moves on to the next line. With a letter delay set, the line might still be typing, and
        // the click would just complete it.
        Frames(30);
        std::string shown = m_View->m_DialogText->GetText();
        m_View->OnDialogClicked();
        return shown;
    }
    std::vector<std::string> PlayAll() {
        std::vector<std::string> shown;
        // The limit of 20 taps keeps a dialog that never ends from hanging the test; the list
        // returned would then fail its comparison.
        for (int i = 0; i < 20 && m_Manager->IsInStoryTelling(); ++i) shown.push_back(Tap());
        return shown;
    }

    StoryTellingView* m_View = nullptr;
    StoryTellingManager* m_Manager = nullptr;
    IAPManager* m_Iap = nullptr;
    std::vector<std::unique_ptr<StoryTellingData>> m_Dialogs;
};

TEST_F(StoryTellingTest, DialogsPlayInTheirQueueOrderAndEachIsSavedDoneAfterItsLastLine) {
    StoryTellingData* a = Dialog("A", 2);
    StoryTellingData* b = Dialog("B");
    m_Manager->StartStoryTelling(a);
    m_Manager->StartStoryTelling(b);
    EXPECT_TRUE(m_View->IsVisible());
    EXPECT_FALSE(m_Save->GetStoryTellingDone("A"));
    EXPECT_EQ(Tap(), "A 1");
    EXPECT_FALSE(m_Save->GetStoryTellingDone("A"));  // not before its last line
    // Tap has used up the first line, so PlayAll begins at "A 2". The loop reaches "B 1" because
    // the manager stays in storytelling while it passes from one dialog to the next.
    EXPECT_EQ(PlayAll(), (std::vector<std::string>{"A 2", "B 1"}));
    EXPECT_TRUE(m_Save->GetStoryTellingDone("A"));
    EXPECT_TRUE(m_Save->GetStoryTellingDone("B"));
    Frames(2);
    EXPECT_FALSE(m_View->IsVisible());
}

TEST_F(StoryTellingTest, CopiesOfADialogQueuedMeanwhileAreDroppedOnceItIsDoneAndOthersStillPlay) {
    StoryTellingData* other = Dialog("Other");
    StoryTellingData* bag = Dialog("Bag");
    StoryTellingData* last = Dialog("Last");
    // "Bag" is queued three times, once before "Last" and twice after it. The first copy plays,
    // the two behind are dropped, and "Last" keeps its place between them.
    m_Manager->StartStoryTelling(other);
    m_Manager->StartStoryTelling(bag);
    m_Manager->StartStoryTelling(last);
    m_Manager->StartStoryTelling(bag);
    m_Manager->StartStoryTelling(bag);
    EXPECT_EQ(PlayAll(), (std::vector<std::string>{"Other 1", "Bag 1", "Last 1"}));
}

TEST_F(StoryTellingTest, ADialogWaitsForTheDeskAndForAPurchasePopUpThenShows) {
    struct Case {
        const char* name;
        bool desk;
    };
    // Each reason to wait is tested alone. The desk announces itself through events, while the
    // pop-up is a flag set and cleared directly, so the manager has to look at it again in later
    // frames.
    for (const Case& c : {Case{"Desk", true}, Case{"PopUp", false}}) {
        SCOPED_TRACE(c.name);
        if (c.desk)
            View<DeskView>::OnShow.Invoke();
        else
            m_Iap->m_IsDisplayingPopUp = true;
        StoryTellingData* dialog = Dialog(c.name);
        m_Manager->StartStoryTelling(dialog);
        Frames(30);
        // Waiting already counts as storytelling: the dialog is accepted, but even after half a
        // second the screen stays hidden.
        EXPECT_TRUE(m_Manager->IsInStoryTelling());
        EXPECT_FALSE(m_View->IsVisible());
        m_View->OnDialogClicked();  // a tap on a hidden screen does nothing
        if (c.desk)
            View<DeskView>::OnHide.Invoke();
        else
            m_Iap->m_IsDisplayingPopUp = false;
        Frames(2);
        EXPECT_TRUE(m_View->IsVisible());
        EXPECT_EQ(PlayAll(), std::vector<std::string>{std::string(c.name) + " 1"});
        EXPECT_TRUE(m_Save->GetStoryTellingDone(c.name));
    }
}

TEST_F(StoryTellingTest, TheTypewriterIgnoresASecondLineAndATapFirstCompletesTheLine) {
    m_View->m_LetterDelay = 0.1f;
    m_Manager->StartStoryTelling(Dialog("Typed", 2));
    // The first letter appears at once and the second after 0.1 s. Six frames make exactly that
    // time, where rounding could go either way, so a seventh is run.
    Frames(7);  // two characters after 0.1 s
    EXPECT_EQ(m_View->m_DialogText->GetText(), "Ty");
    m_View->DisplayDialog("ignored", nullptr);
    // This field holds the whole line while just two letters are visible, so it shows that the
    // second request has replaced nothing.
    EXPECT_EQ(m_View->m_LineCurrentlyDisplaying, "Typed 1");
    // The first tap completes the text and leaves the line index at 0; the next one moves it to 1.
    m_View->OnDialogClicked();
    EXPECT_EQ(m_View->m_DialogText->GetText(), "Typed 1");
    EXPECT_EQ(m_Manager->m_LineIndex, 0);
    m_View->OnDialogClicked();
    EXPECT_EQ(m_Manager->m_LineIndex, 1);
}

TEST_F(StoryTellingTest, ANarrativeMissionBeyondTheDesignerListIsLoggedAndSkipped) {
    m_Manager->narrativeDataList.emplace_back(Dialog("Panel"));
    // The two lists are paired by position: mission 3 takes dialog 0, and mission 5 would take
    // dialog 1, which is not there.
    m_Manager->missionsWithNarative = {3, 5};
    engine::LogCapture capture;
    m_Save->SetCurrentTotalGoalsIndex(5);
    m_Manager->OnMissionCompleted(nullptr);
    EXPECT_FALSE(m_Manager->IsInStoryTelling());
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              std::vector<std::string>{"[StoryTelling] No narrative dialog at position 1 (1 set): the panel is skipped"});
    // The skip must leave the manager usable: mission 3 has its dialog at position 0 and still
    // plays it.
    m_Save->SetCurrentTotalGoalsIndex(3);
    m_Manager->OnMissionCompleted(nullptr);
    Frames(2);
    EXPECT_TRUE(m_View->IsVisible());
    EXPECT_EQ(PlayAll(), std::vector<std::string>{"Panel 1"});
}

TEST_F(StoryTellingTest, ANarrativePanelPutsTheDialogItReplacesBackInFrontOfTheQueue) {
    m_Manager->narrativeDataList.emplace_back(Dialog("Panel"));
    m_Manager->missionsWithNarative = {2};
    m_Manager->StartStoryTelling(Dialog("Story", 2));
    m_Manager->StartStoryTelling(Dialog("Queued"));
    EXPECT_EQ(Tap(), "Story 1");
    m_Save->SetCurrentTotalGoalsIndex(2);
    m_Manager->OnMissionCompleted(nullptr);
    Frames(2);
    // The panel interrupts "Story" after its first line. "Story" returns to the front of the queue
    // and starts over, so "Story 1" is shown a second time, ahead of "Queued 1".
    EXPECT_EQ(PlayAll(), (std::vector<std::string>{"Panel 1", "Story 1", "Story 2", "Queued 1"}));
    EXPECT_TRUE(m_Save->GetStoryTellingDone("Story"));
}

TEST_F(StoryTellingTest, AQuestDialogAsksOnceWhenItsStepReallyStartsAndOnlyWithStoriesOn) {
    MakeLevel(1);
    auto* condition = engine::GameObject::Create("Condition")->AddComponent<StoryTellingCondition_QuestBegin>();
    condition->m_StoryTellingData = Dialog("Quest");
    condition->m_GoalStep = m_Steps[0];
    condition->Awake();  // listens from its creation, once its fields are set
    Tunables({{"STORYTELLING_ON", false}, {"PULSING_VFX_MISSIONS_UI", false}});
    // Called directly to raise the step's notification without running the step through the level.
    m_Steps[0]->StepNotInstantSkipped();
    EXPECT_FALSE(m_Manager->IsInStoryTelling());
    // The refusal above has not used up the single request: with stories on, the same notification
    // starts the dialog.
    Tunables({{"STORYTELLING_ON", true}, {"PULSING_VFX_MISSIONS_UI", false}});
    m_Steps[0]->StepNotInstantSkipped();
    EXPECT_TRUE(m_Manager->IsInStoryTelling());
    EXPECT_EQ(PlayAll(), std::vector<std::string>{"Quest 1"});
    // The dialog has been played by now, so a further notification starts nothing.
    m_Steps[0]->StepNotInstantSkipped();
    EXPECT_FALSE(m_Manager->IsInStoryTelling());
}

TEST_F(StoryTellingTest, ANullDialogIsLoggedAndIgnored) {
    engine::LogCapture capture;
    // The null is refused before it reaches the queue, so the manager stays idle and the error is
    // the one trace of the call.
    m_Manager->StartStoryTelling(nullptr);
    EXPECT_FALSE(m_Manager->IsInStoryTelling());
    EXPECT_EQ(capture.Lines(engine::LogType::Error), std::vector<std::string>{"Story Telling Data received is null"});
}

}  // namespace
